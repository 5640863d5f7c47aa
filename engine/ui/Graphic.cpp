#include "engine/ui/Graphic.h"

#include "engine/SceneObject.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string_view>

namespace gk {

RectTransform* Graphic::rect() const { return object().getComponent<RectTransform>(); }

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

Rect Text::glyphRect() const {
    RectTransform* r = rect();
    if (!r || text.empty()) return {};
    Rect box = r->screenRect();
    return alignIn(box, textExtent(text, pixelSize(), box.size.x), alignment);
}

Rect Text::backingRect() const {
    Rect g = glyphRect();
    vec2 pad(kBackingPadX * pixelSize(), kBackingPadY * pixelSize());
    return Rect{g.min - pad, g.size + 2.0f * pad};
}

namespace {

// Advances of DejaVu Sans in em, by character class.
float advance(unsigned char c) {
    if (c == ' ') return 0.318f;
    if (c >= '0' && c <= '9') return 0.636f;
    if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '!' || c == '|')
        return 0.30f;
    if (c == 'f' || c == 't' || c == 'r' || c == 'I' || c == '(' || c == ')' || c == '-' || c == '[' || c == ']') return 0.40f;
    if (c == 'm' || c == 'w') return 0.94f;
    if (c == 'M' || c == 'W') return 0.93f;
    if (c >= 'A' && c <= 'Z') return 0.72f;
    if (c >= 'a' && c <= 'z') return 0.60f;
    if (c >= 0x80) return (c & 0xC0) == 0x80 ? 0.0f : 0.8f;  // one advance per UTF-8 character
    return 0.65f;
}

float width(std::string_view s, float pixels) {
    float w = 0.0f;
    for (unsigned char c : s) w += advance(c);
    return w * pixels;
}

} // namespace

vec2 textExtent(const std::string& text, float pixels, float wrapWidth) {
    constexpr float kLine = 1.17f;  // line height, em
    float widest = 0.0f;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view para(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        // Greedy wrap at spaces, as the font renderer wraps.
        float line = 0.0f;
        size_t at = 0;
        ++lines;
        while (at <= para.size()) {
            size_t space = para.find(' ', at);
            std::string_view word = para.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            float w = width(word, pixels);
            float gap = line > 0.0f ? advance(' ') * pixels : 0.0f;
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

Rect alignIn(const Rect& rect, vec2 extent, int alignment) {
    int a = std::clamp(alignment, 0, 8);
    int column = a % 3, row = a / 3;
    float x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - extent.x * 0.5f : rect.max().x - extent.x;
    float y = row == 0 ? rect.max().y - extent.y : row == 1 ? rect.center().y - extent.y * 0.5f : rect.min.y;
    return Rect{vec2(x, y), extent};
}

} // namespace gk
