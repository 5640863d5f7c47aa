/*
 * Measures the interface as it stands on screen and reports what is wrong with it. shownControls
 * goes through the graphics in drawing order and keeps the controls that no plain panel hides;
 * layoutFaults then tests those rects against the screen edges, each other and the current notice.
 * Everything is in screen pixels and computed afresh at each call, so the result holds only for
 * the current screen size and scene state.
 */
#include "engine/ui/Layout.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

constexpr float kSlack = 0.5f;  // pixels of rounding a rect may stray by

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

} // namespace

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

std::vector<std::string> layoutFaults(Engine& engine) {
    std::vector<std::string> faults;
    vec2 screen = engine.input().screenSize();
    std::vector<ShownControl> controls = shownControls(engine);
    for (size_t i = 0; i < controls.size(); ++i) {
        const ShownControl& a = controls[i];
        if (!inside(a.rect, screen)) faults.push_back(name(*a.object) + " at " + describe(a.rect) + " leaves the screen");
        // An area must stay on the screen like the rest, but other controls may lie on it, so it
        // skips the pair test.
        if (a.area) continue;
        // Starting after `i` names each pair once.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const ShownControl& b = controls[j];
            // A control nested in another is expected to lie on it.
            if (b.area || within(*a.object, *b.object) || within(*b.object, *a.object)) continue;
            if (overlap(a.rect, b.rect))
                faults.push_back(name(*a.object) + " at " + describe(a.rect) + " and " + name(*b.object) + " at " +
                                 describe(b.rect) + " overlap");
        }
    }
    // Areas are left out here too, so a notice may cover the look field.
    if (std::optional<Rect> notice = engine.noticeRect()) {
        for (const ShownControl& c : controls)
            if (!c.area && overlap(*notice, c.rect))
                faults.push_back("the notice at " + describe(*notice) + " covers " + name(*c.object));
    }
    return faults;
}

} // namespace gk
