/*
 * Measures and places text on the screen, and lets whole subtrees of graphics be switched on or
 * off. Text is measured from a table of character widths, wrapped greedily at spaces, and then,
 * where it pays, broken again into lines of similar width. The text's box on the screen and the
 * canvas scale feed these measurements, so results are in screen pixels and change with the screen
 * size. The greedy rule appears both in the measuring and in the line breaking, and the two must
 * stay in step, or the measured box will not match the lines drawn.
 */
#include "engine/ui/Graphic.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace gk {

// Looked up on each call and null when the object has no RectTransform, so callers must check it.
RectTransform* Graphic::rect() const { return object().getComponent<RectTransform>(); }

void enableGraphics(SceneObject& o, bool enabled) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->setEnabled(enabled);
    // Inactive children are visited too, so they are already in the wanted state when they are
    // activated later.
    for (Transform* child : o.transform().children()) enableGraphics(child->object(), enabled);
}

void Image::describe(Fields<Image>& f) {
    describeGraphic(f);
    f.value("sprite", &Image::sprite);
}

void Text::describe(Fields<Text>& f) {
    describeGraphic(f);
    f.value("text", &Text::text);
    f.value("fontSize", &Text::fontSize);
    f.value("alignment", &Text::alignment);
    f.value("font", &Text::font);
    f.value("backing", &Text::backing);
}

float Text::pixelsPerUnit() const {
    RectTransform* r = rect();
    Canvas* c = r ? r->canvas() : nullptr;
    return c ? c->scaleFactor(engine().input().screenSize()) : 1.0f;
}

bool Text::wraps() const {
    RectTransform* r = rect();
    if (!r || text.empty()) return false;
    // A wrap width of 0 measures the text unwrapped, which shows whether it would overrun the box.
    return text.find('\n') != std::string::npos || textExtent(text, pixelSize(), 0.0f).x > r->screenRect().size.x;
}

std::string Text::lines() const {
    RectTransform* r = rect();
    if (!r || text.empty()) return text;
    return balancedLines(text, pixelSize(), r->screenRect().size.x);
}

Rect Text::glyphRect() const {
    RectTransform* r = rect();
    if (!r || text.empty()) return {};
    Rect box = r->screenRect();
    // Measures the balanced lines, not the raw text, so the rectangle is as narrow as the lines
    // really drawn.
    return alignIn(box, textExtent(lines(), pixelSize(), box.size.x), alignment);
}

Rect Text::backingRect() const {
    Rect g = glyphRect();
    // The font renderer draws a text of several lines as wide as its box, and the backing with it.
    if (RectTransform* r = rect(); r && wraps()) {
        Rect box = r->screenRect();
        g.min.x = box.min.x;
        g.size.x = box.size.x;
    }
    // The padding grows with the text: at 20 pixels it is 8 across and 3 up and down, so a box of
    // 100 x 40 becomes 116 x 46.
    vec2 pad(kBackingPadX * pixelSize(), kBackingPadY * pixelSize());
    return Rect{g.min - pad, g.size + 2.0f * pad};
}

namespace {

// Advances of DejaVu Sans, in 1/2048 em: letters and digits one by one, the rest by kind.
float advance(unsigned char c) {
    static constexpr short kLower[26] = {1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995,
                                         1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075};
    static constexpr short kUpper[26] = {1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767,
                                         1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403};
    float units = 1100.0f; // other punctuation and signs
    if (c >= 'a' && c <= 'z') units = kLower[c - 'a'];
    else if (c >= 'A' && c <= 'Z') units = kUpper[c - 'A'];
    else if (c >= '0' && c <= '9') units = 1303;
    else if (c == ' ' || c == '.' || c == ',') units = 651;
    else if (c == ':' || c == ';' || c == '/' || c == '|') units = 690;
    else if (c == '\'' || c == '(' || c == ')' || c == '[' || c == ']' || c == '-') units = 760;
    else if (c == '!') units = 821;
    else if (c >= 0x80) units = (c & 0xC0) == 0x80 ? 0.0f : 2048.0f; // one advance per UTF-8 character
    return units / 2048.0f;
}

float width(std::string_view s, float pixels) {
    float w = 0.0f;
    // Bytes are read as unsigned so that those of UTF-8 characters compare as 0x80 and above. "ab"
    // at 20 pixels is (1255 + 1300) / 2048 * 20, about 25 pixels.
    for (unsigned char c : s) w += advance(c);
    return w * pixels;
}

} // namespace

vec2 textExtent(const std::string& text, float pixels, float wrapWidth) {
    constexpr float kLine = 1.17f; // line height, em
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    // The bound includes the end of the text, so "a\n" counts two lines and an empty text still
    // has the height of one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        // Greedy wrap at spaces, as the font renderer wraps.
        float line = 0.0f;
        size_t at = 0;
        ++lines;
        while (at <= para.size()) {
            size_t space = para.find(' ', at);
            std::string_view word =
                para.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            float w = width(word, pixels);
            float gap = line > 0.0f ? advance(' ') * pixels : 0.0f;
            // The first word of a line is never wrapped, so a word wider than the box stands alone
            // and overruns it. With a width of 100, a line of 70, a gap of 6 and a word of 30 make
            // 106: the line closes at 70 and the next starts at 30.
            if (line > 0.0f && wrapWidth > 0.0f && line + gap + w > wrapWidth) {
                widest = std::max(widest, line);
                ++lines;
                line = w;
            } else {
                line += gap + w;
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        widest = std::max(widest, line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return vec2(widest, static_cast<float>(lines) * kLine * pixels);
}

namespace {

// The words of a paragraph broken greedily into lines no wider than `wrapWidth` pixels, as the
// font renderer breaks them.
std::vector<std::string> greedyLines(std::string_view para, float pixels, float wrapWidth) {
    std::vector<std::string> out;
    std::string line;
    float lineWidth = 0.0f;
    size_t at = 0;
    while (at <= para.size()) {
        size_t space = para.find(' ', at);
        std::string_view word = para.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        float w = width(word, pixels);
        float gap = line.empty() ? 0.0f : advance(' ') * pixels;
        // The same test as in textExtent, but with no exception for a width of 0: callers pass a
        // positive width, or a huge one for no wrapping.
        if (!line.empty() && lineWidth + gap + w > wrapWidth) {
            out.push_back(line);
            line.assign(word);
            lineWidth = w;
        } else {
            if (!line.empty()) line += ' ';
            line += word;
            lineWidth += gap + w;
        }
        if (space == std::string_view::npos) break;
        at = space + 1;
    }
    // Pushed even when empty, so an empty paragraph gives one blank line and blank lines in the
    // text survive.
    out.push_back(line);
    return out;
}

// One paragraph broken into as few lines as the box allows, all about as wide: the narrowest
// width that still needs no more lines than the box's, found by halving.
std::string balancedParagraph(std::string_view para, float pixels, float wrapWidth) {
    // The greedy count at the full width is the fewest lines possible, and the balanced result
    // must not exceed it.
    const size_t count = greedyLines(para, pixels, wrapWidth).size();
    // Two words break at their one space either way: left to the renderer.
    if (count < 2 || std::count(para.begin(), para.end(), ' ') < 2) return std::string(para);
    // `hi` is always a width that keeps to `count` lines, while `lo` is 0 or one that needs more.
    // Four words of 30 pixels with gaps of 5 in a box of 110 break greedily as three and one; the
    // search tries 55 (four lines, too narrow), then 82.5 (two lines), and closes in on 65, which
    // breaks them two and two. Twenty halvings shrink the interval about a million times, well
    // below a pixel.
    float lo = 0.0f, hi = wrapWidth;
    for (int i = 0; i < 20; ++i) {
        float mid = 0.5f * (lo + hi);
        (greedyLines(para, pixels, mid).size() <= count ? hi : lo) = mid;
    }
    // Near the box's width the renderer's own breaks are as good, and its measure, a few per
    // cent off ours, could break an explicit line once more.
    if (hi > wrapWidth * kWrapSlack) return std::string(para);
    std::string out;
    // Breaks at `hi`, not at the last middle tried, because only `hi` is known to keep to the line
    // count.
    for (const std::string& line : greedyLines(para, pixels, hi)) out += (out.empty() ? "" : "\n") + line;
    return out;
}

} // namespace

std::vector<std::string> wrappedLines(const std::string& text, float pixels, float wrapWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view para(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        // 1e30 stands in for an unlimited width, so without wrapping each paragraph comes back as
        // one line.
        std::vector<std::string> lines = greedyLines(para, pixels, wrapWidth > 0.0f ? wrapWidth : 1e30f);
        out.insert(out.end(), lines.begin(), lines.end());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string balancedLines(const std::string& text, float pixels, float wrapWidth) {
    // Without a positive width and size there is nothing to balance against, so the text comes
    // back unchanged.
    if (wrapWidth <= 0.0f || pixels <= 0.0f) return text;
    std::string out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view para(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        out += balancedParagraph(para, pixels, wrapWidth);
        if (end == std::string::npos) break;
        // The text's own breaks are put back between paragraphs; each paragraph is balanced by
        // itself, so words never move across them.
        out += '\n';
        start = end + 1;
    }
    return out;
}

Rect alignIn(const Rect& rect, vec2 extent, int alignment) {
    // Values outside 0..8 are clamped to the nearest corner: top left below, bottom right above.
    int a = std::clamp(alignment, 0, 8);
    int column = a % 3, row = a / 3;
    float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - extent.x * 0.5f : rect.max().x - extent.x;
    // Row 0 is the top, and y grows upwards, so it takes the rectangle's upper edge less the
    // block's height. Alignment 5 is column 2, row 1: a 60 x 20 block in a 200 x 100 rectangle at
    // the origin lands at (140, 40).
    float y = row == 0 ? rect.max().y - extent.y : row == 1 ? rect.center().y - extent.y * 0.5f : rect.min.y;
    return Rect{vec2(x, y), extent};
}

} // namespace gk
