#include "engine/ui/Layout.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

constexpr float kSlack = 0.5f; // pixels of rounding a rect may stray by

// Stricter than the event system's own test: a disabled component doesn't make its object a
// control here.
bool takesPresses(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && c->handlesPointer()) return true;
    return false;
}

// Anchors apart on either axis are enough, so a bar that stretches only in width counts as an area
// as well.
bool stretched(const RectTransform& r) { return r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y; }

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x + kSlack < b.max().x && b.min.x + kSlack < a.max().x && a.min.y + kSlack < b.max().y &&
           b.min.y + kSlack < a.max().y;
}

bool inside(const Rect& r, vec2 screen) {
    return r.min.x >= -kSlack && r.min.y >= -kSlack && r.max().x <= screen.x + kSlack && r.max().y <= screen.y + kSlack;
}

// The walk starts at `o` itself, so an object is within itself.
bool within(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

std::string name(const SceneObject& o) { return "\"" + o.path() + "\""; }

std::string describe(const Rect& r) {
    auto n = [](float v) { return std::to_string(std::lround(v)); };
    return "(" + n(r.min.x) + ", " + n(r.min.y) + ") " + n(r.size.x) + " x " + n(r.size.y);
}

// The object a press on `g` goes to: the nearest one upwards that takes presses, or null for a
// plain panel.
const SceneObject* pressTarget(const Graphic& g) {
    for (const SceneObject* o = &g.object(); o; o = o->parent())
        if (takesPresses(*o)) return o;
    return nullptr;
}

// A plain panel: drawn as a solid box, so what lies under its part of the screen is hidden.
bool plainPanel(const Graphic& g) {
    auto* image = dynamic_cast<const Image*>(&g);
    return image && image->sprite.empty() && image->color.a >= 0.5f && image->rect();
}

// An icon: a picture of its own (an item, the wheel), neither a panel nor a part of a control
// (the joystick's knob) nor a screen-wide wash (the vignette).
bool icon(const Graphic& g, vec2 screen) {
    auto* image = dynamic_cast<const Image*>(&g);
    if (!image || image->sprite.empty() || image->sprite == "vignette" || image->color.a < 0.05f) return false;
    RectTransform* r = image->rect();
    if (!r || stretched(*r)) return false;
    for (const SceneObject* o = &image->object(); o; o = o->parent())
        if (takesPresses(*o)) return false;
    Rect rect = r->screenRect();
    return rect.size.x * rect.size.y < screen.x * screen.y * 0.25f;
}

// Whether a panel drawn after position `i` of `graphics` covers the point.
bool coveredAfter(const std::vector<Graphic*>& graphics, size_t i, vec2 point) {
    for (size_t j = i + 1; j < graphics.size(); ++j)
        if (plainPanel(*graphics[j]) && graphics[j]->rect()->screenRect().contains(point)) return true;
    return false;
}

// A plain face drawn after position `i` that covers part of a shown text without hiding it: a
// key cap laid over the first letters of its button's label. The text's own faces, below it in
// the tree, and anything inside the text are not counted.
const SceneObject* partlyCovering(const std::vector<Graphic*>& graphics, size_t i, const Rect& glyphs) {
    const SceneObject& text = graphics[i]->object();
    for (size_t j = i + 1; j < graphics.size(); ++j) {
        const Graphic& g = *graphics[j];
        if (!plainPanel(g) || within(text, g.object()) || within(g.object(), text)) continue;
        if (overlap(g.rect()->screenRect(), glyphs)) return &g.object();
    }
    return nullptr;
}

bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// Relative luminance of a display colour (sRGB), 0..1.
float luminance(vec3 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(vec3 a, vec3 b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What the scene may show behind the interface: the corners of the colour cube and two greys.
const std::vector<vec3>& scenePictures() {
    static const std::vector<vec3> pictures = [] {
        std::vector<vec3> out;
        for (int r = 0; r < 2; ++r)
            for (int g = 0; g < 2; ++g)
                for (int b = 0; b < 2; ++b) out.emplace_back(r, g, b);
        out.emplace_back(0.18f);
        out.emplace_back(0.5f);
        return out;
    }();
    return pictures;
}

std::string pixels(float v) { return std::to_string(std::lround(v)); }

// Texts keep their smallest size on screens from 640 x 360 up, either way round; a smaller window
// (a test's thumbnail) draws them smaller.
bool supportedScreen(vec2 screen) {
    return std::min(screen.x, screen.y) >= 360.0f - kSlack && std::max(screen.x, screen.y) >= 640.0f - kSlack;
}

bool round(const Image& image) { return image.sprite == "circle" || image.sprite == "ring"; }

// Whether every corner of `r` lies inside the ellipse drawn in `face`.
bool insideDisc(const Rect& face, const Rect& r) {
    vec2 c = face.center(), half = face.size * 0.5f + kSlack;
    for (vec2 p : {r.min, r.max(), vec2(r.min.x, r.max().y), vec2(r.max().x, r.min.y)}) {
        vec2 d = (p - c) / half;
        if (glm::dot(d, d) > 1.0f) return false;
    }
    return true;
}

// What of a text the player sees: its backing when it has one, else its glyphs.
Rect drawnRect(const ShownMark& m) { return m.text->backing.a > 0.0f ? m.text->backingRect() : m.rect; }

// The widest word of the text, in pixels: a word wider than its box is broken inside it by the
// font renderer (one letter alone on the next line).
std::pair<std::string, float> widestWord(const Text& t) {
    std::pair<std::string, float> widest{"", 0.0f};
    std::string word;
    auto measure = [&] {
        float w = textExtent(word, t.pixelSize(), 0.0f).x;
        if (w > widest.second) widest = {word, w};
        word.clear();
    };
    for (char c : t.text) {
        if (c == ' ' || c == '\n') measure();
        else word += c;
    }
    measure();
    return widest;
}

// A word left alone on a line of a sentence broken over several (a paragraph of three words or
// more); "" when none is.
std::string loneWord(const Text& t) {
    float box = t.rect()->screenRect().size.x, px = t.pixelSize();
    size_t start = 0;
    while (true) {
        size_t end = t.text.find('\n', start);
        std::string para = t.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (std::count(para.begin(), para.end(), ' ') >= 2)
            for (const std::string& line : wrappedLines(balancedLines(para, px, box), px, box))
                if (line.find(' ') == std::string::npos && line.size() != para.size()) return line;
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

// A label drawn on a face of its own: the nearest parent with an opaque picture (or a control's
// picture), plain or a disc (a ring's label is a caption beside it).
const Image* faceOf(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        const Image* face = p->getComponent<Image>();
        if (!face || !face->enabled() || !face->rect()) continue;
        // A control's face counts however faint it is drawn: its label is what the player presses.
        if (face->color.a < 0.5f && !takesPresses(*p)) continue;
        if (face->sprite.empty() || face->sprite == "circle") return face;
    }
    return nullptr;
}

// How much of what is drawn at position `i` still shows at `point` once the plain panels and
// faces drawn after it, up to `until`, lie over it: 1 for nothing over it, 0 under an opaque one.
float leftShowing(const std::vector<Graphic*>& graphics, size_t i, size_t until, vec2 point) {
    float left = 1.0f;
    for (size_t j = i + 1; j < until && j < graphics.size(); ++j)
        if (plainPanel(*graphics[j]) && graphics[j]->rect()->screenRect().contains(point))
            left *= 1.0f - graphics[j]->color.a;
    return left;
}

constexpr float kShowsThrough = 0.02f; // a dimmed text under this much of its ink is lost in the dark

// A text under a panel that still shows through it behind the glyphs of the shown text `m`
// (its backing, when it has one, counted as drawn over it), or null.
const SceneObject* showsThrough(const std::vector<Graphic*>& graphics, const ShownMark& m) {
    auto at = std::find(graphics.begin(), graphics.end(), static_cast<const Graphic*>(m.text));
    if (at == graphics.end()) return nullptr;
    size_t mine = static_cast<size_t>(at - graphics.begin());
    float own = 1.0f - m.text->backing.a;
    for (size_t i = 0; i < mine; ++i) {
        auto* t = dynamic_cast<const Text*>(graphics[i]);
        if (!t || t->text.empty() || t->color.a < 0.05f || !t->rect()) continue;
        if (within(t->object(), m.text->object()) || within(m.text->object(), t->object())) continue;
        Rect glyphs = t->glyphRect();
        if (!overlap(glyphs, m.rect)) continue;
        float left = leftShowing(graphics, i, mine, glyphs.center());
        // Not dimmed at all: an overlap of two shown texts, reported as such.
        if (left >= 1.0f) continue;
        if (left * own * t->color.a > kShowsThrough) return &t->object();
    }
    return nullptr;
}

} // namespace

std::vector<ShownMark> shownMarks(Engine& engine) {
    std::vector<ShownMark> texts, icons;
    Scene* scene = engine.activeScene();
    if (!scene) return texts;
    vec2 screen = engine.input().screenSize();
    std::vector<Graphic*> graphics = Canvas::graphicsInOrder(*scene);
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        if (auto* t = dynamic_cast<Text*>(g)) {
            if (t->text.empty() || t->color.a < 0.05f || !t->rect()) continue;
            Rect glyphs = t->glyphRect();
            if (!coveredAfter(graphics, i, glyphs.center())) texts.push_back(ShownMark{&t->object(), glyphs, t});
        } else if (icon(*g, screen)) {
            Rect rect = g->rect()->screenRect();
            if (!coveredAfter(graphics, i, rect.center())) icons.push_back(ShownMark{&g->object(), rect, nullptr});
        }
    }
    texts.insert(texts.end(), icons.begin(), icons.end());
    return texts;
}

float worstContrast(Engine& engine, const Text& text) {
    Scene* scene = engine.activeScene();
    if (!scene) return 1.0f;
    Rect glyphs = text.glyphRect();
    // What is drawn under the glyphs, bottom first: panels and faces that cover them whole.
    std::vector<vec4> layers;
    for (Graphic* g : Canvas::graphicsInOrder(*scene)) {
        if (g == &text) break;
        auto* image = dynamic_cast<Image*>(g);
        if (!image || !image->rect() || image->color.a <= 0.0f) continue;
        Rect under = image->rect()->screenRect();
        // A disc (a round button's face) covers the square inside it.
        if (image->sprite == "circle") under = Rect{under.center() - under.size * 0.35f, under.size * 0.7f};
        else if (!image->sprite.empty()) continue;
        if (containsRect(under, glyphs)) layers.push_back(image->color);
    }
    if (text.backing.a > 0.0f) layers.push_back(text.backing);
    float worst = 21.0f;
    for (vec3 c : scenePictures()) {
        for (const vec4& l : layers) c = glm::mix(c, vec3(l), l.a);
        vec3 ink = glm::mix(c, vec3(text.color), text.color.a);
        worst = std::min(worst, contrast(ink, c));
    }
    return worst;
}

std::vector<ShownControl> shownControls(Engine& engine) {
    std::vector<ShownControl> out;
    Scene* scene = engine.activeScene();
    if (!scene) return out;
    std::vector<Graphic*> graphics = Canvas::graphicsInOrder(*scene);
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        SceneObject& o = g->object();
        RectTransform* r = g->rect();
        // The graphic must sit on the control's own object; an image on a child passes its presses
        // up but is not measured.
        if (!g->raycastTarget || !r || !takesPresses(o)) continue;
        // An object with several graphics is listed once, with the rect of the lowest one that
        // isn't hidden.
        if (std::any_of(out.begin(), out.end(), [&](const ShownControl& c) { return c.object == &o; })) continue;
        Rect rect = r->screenRect();
        // A plain panel drawn above the centre hides the control from the player; another
        // control drawn there is an overlap, reported by the caller.
        auto hides = [&](Graphic* above) {
            // pressTarget is null only when nothing from the graphic upwards takes presses, so a
            // control's own child image never counts as a hiding panel.
            return above->raycastTarget && above->rect() && !pressTarget(*above) &&
                   above->rect()->screenRect().contains(rect.center());
        };
        // Only later entries are drawn above this one.
        if (std::none_of(graphics.begin() + static_cast<std::ptrdiff_t>(i) + 1, graphics.end(), hides))
            out.push_back(ShownControl{&o, rect, stretched(*r)});
    }
    return out;
}

std::string coveringAt(Engine& engine, vec2 point) {
    Scene* scene = engine.activeScene();
    if (!scene) return {};
    for (Graphic* g : Canvas::graphicsInOrder(*scene))
        if (plainPanel(*g) && g->rect()->screenRect().contains(point)) return g->object().path();
    for (const ShownControl& c : shownControls(engine))
        if (!c.area && c.rect.contains(point)) return c.object->path();
    for (const ShownMark& m : shownMarks(engine)) {
        Rect r = m.text && m.text->backing.a > 0.0f ? m.text->backingRect() : m.rect;
        if (r.contains(point)) return m.object->path();
    }
    return {};
}

std::vector<std::string> layoutFaults(Engine& engine) {
    std::vector<std::string> faults;
    vec2 screen = engine.input().screenSize();
    std::vector<ShownControl> controls = shownControls(engine);
    for (size_t i = 0; i < controls.size(); ++i) {
        const ShownControl& a = controls[i];
        if (!inside(a.rect, screen))
            faults.push_back(name(*a.object) + " at " + describe(a.rect) + " leaves the screen");
        if (a.area) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const ShownControl& b = controls[j];
            if (b.area || within(*a.object, *b.object) || within(*b.object, *a.object)) continue;
            if (overlap(a.rect, b.rect))
                faults.push_back(name(*a.object) + " at " + describe(a.rect) + " and " + name(*b.object) + " at " +
                                 describe(b.rect) + " overlap");
        }
    }
    std::vector<ShownMark> marks = shownMarks(engine);
    auto kind = [](const ShownMark& m) { return std::string(m.text ? "the text " : "the icon ") + name(*m.object); };
    auto related = [](const SceneObject& a, const SceneObject& b) { return within(a, b) || within(b, a); };
    for (size_t i = 0; i < marks.size(); ++i) {
        const ShownMark& a = marks[i];
        if (!inside(a.rect, screen)) faults.push_back(kind(a) + " at " + describe(a.rect) + " leaves the screen");
        if (a.text) {
            // A label or a line on a panel stays on its face, its backing included; on a round
            // face, inside the disc.
            if (const Image* face = faceOf(*a.object)) {
                Rect box = face->rect()->screenRect(), drawn = drawnRect(a);
                bool fits = round(*face) ? insideDisc(box, drawn) : containsRect(box, drawn);
                if (!fits)
                    faults.push_back(kind(a) + " at " + describe(drawn) + " spills out of " + name(face->object()) +
                                     " at " + describe(box));
            }
            auto [word, wide] = widestWord(*a.text);
            float box = a.text->rect()->screenRect().size.x;
            if (wide > box * kWrapSlack + kSlack)
                faults.push_back(kind(a) + " breaks inside the word \"" + word + "\": " + pixels(wide) + " px in a " +
                                 pixels(box) + " px box");
            if (std::string lone = loneWord(*a.text); !lone.empty())
                faults.push_back(kind(a) + " leaves the word \"" + lone + "\" alone on a line");
            float px = a.text->pixelSize();
            if (px < kMinTextPixels - 0.01f && supportedScreen(screen))
                faults.push_back(kind(a) + " is " + pixels(px) + " px high, under " + pixels(kMinTextPixels));
            float c = worstContrast(engine, *a.text);
            if (c < kMinContrast)
                faults.push_back(kind(a) + " reads at " + std::to_string(c).substr(0, 4) +
                                 ":1 at worst against what is behind it, under 4.5:1");
        }
        // A text is as wide as what it draws: two backings running into each other read as one.
        Rect drawnA = a.text ? drawnRect(a) : a.rect;
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const ShownMark& b = marks[j];
            Rect drawnB = b.text ? drawnRect(b) : b.rect;
            if (!related(*a.object, *b.object) && overlap(drawnA, drawnB))
                faults.push_back(kind(a) + " at " + describe(drawnA) + " and " + kind(b) + " at " + describe(drawnB) +
                                 " overlap");
        }
        for (const ShownControl& c : controls)
            if (!c.area && !related(*a.object, *c.object) && overlap(drawnA, c.rect))
                faults.push_back(kind(a) + " at " + describe(drawnA) + " lies on the control " + name(*c.object));
    }
    if (Scene* scene = engine.activeScene()) {
        std::vector<Graphic*> graphics = Canvas::graphicsInOrder(*scene);
        for (size_t i = 0; i < graphics.size(); ++i) {
            auto* t = dynamic_cast<Text*>(graphics[i]);
            if (!t || t->text.empty() || t->color.a < 0.05f || !t->rect()) continue;
            Rect glyphs = t->glyphRect();
            if (coveredAfter(graphics, i, glyphs.center())) continue;
            if (const SceneObject* over = partlyCovering(graphics, i, glyphs))
                faults.push_back("the text " + name(t->object()) + " at " + describe(glyphs) + " lies partly under " +
                                 name(*over));
        }
    }
    // A text on a see-through panel: what the panel dims under it still shows through, and a
    // label behind the glyphs makes them hard to read however faint it is drawn.
    if (Scene* scene = engine.activeScene()) {
        std::vector<Graphic*> graphics = Canvas::graphicsInOrder(*scene);
        for (const ShownMark& m : marks) {
            if (!m.text) continue;
            if (const SceneObject* under = showsThrough(graphics, m))
                faults.push_back(kind(m) + " at " + describe(m.rect) + " stands on the text " + name(*under) +
                                 ", which shows through the panel under it");
        }
    }
    // A round picture (a ring round a control, a round button) is drawn round, not squashed.
    if (Scene* scene = engine.activeScene())
        for (Graphic* g : Canvas::graphicsInOrder(*scene)) {
            auto* image = dynamic_cast<Image*>(g);
            if (!image || !round(*image) || !image->rect() || image->color.a < 0.05f) continue;
            Rect r = image->rect()->screenRect();
            if (std::abs(r.size.x - r.size.y) > 0.02f * std::max(r.size.x, r.size.y) + 1.0f)
                faults.push_back("the round picture " + name(image->object()) + " at " + describe(r) + " is squashed");
        }
    if (std::optional<Rect> notice = engine.noticeRect()) {
        for (const ShownControl& c : controls)
            if (!c.area && overlap(*notice, c.rect))
                faults.push_back("the notice at " + describe(*notice) + " covers " + name(*c.object));
        for (const ShownMark& m : marks)
            if (overlap(*notice, m.rect)) faults.push_back("the notice at " + describe(*notice) + " covers " + kind(m));
    }
    return faults;
}

} // namespace gk
