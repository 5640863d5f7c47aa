/*
 * Works out how many screen pixels a canvas unit takes, and lists the graphics to draw from bottom
 * to top. The list is built by sorting the enabled canvases and walking each one's subtree depth
 * first, leaving out inactive objects, disabled graphics and parts covered by an open panel. What
 * covers a subtree is carried down the walk by value, so one branch never affects its siblings.
 */
#include "engine/ui/Canvas.h"

#include "engine/Panel.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace gk {

float Canvas::scaleFactor(vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    if (expand) {
        vec2 reference = portrait(screen) && portraitReference.x > 0 && portraitReference.y > 0 ? portraitReference
                                                                                                : referenceResolution;
        // The smaller ratio wins, so the whole reference fits: 1024 x 768 against 1280 x 720 gives
        // min(0.8, 1.07) = 0.8, and the canvas becomes 1280 x 960 units.
        return std::min(screen.x / reference.x, screen.y / reference.y);
    }
    // Blending in logarithms treats doubling and halving alike: ratios of 2 and 0.5 at a match of
    // 0.5 give 1, where a plain average would give 1.25.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

namespace {

// Where a subtree stands against the open panels: inside a part of the play screen that hides
// under them (UnderPanel), inside an open panel.
struct Cover {
    bool anyOpen = false;
    bool under = false;
    bool inPanel = false;

    // Flags are only ever set on the way down: once inside an open panel, a subtree stays shown
    // even if an UnderPanel lies between.
    Cover enter(const SceneObject& o) const {
        Cover c = *this;
        if (auto* mark = o.getComponent<UnderPanel>(); mark && mark->enabled()) c.under = true;
        if (auto* panel = o.getComponent<Panel>(); panel && panel->isActiveAndEnabled()) c.inPanel = true;
        return c;
    }
    bool hides() const { return anyOpen && under && !inPanel; }
};

void collect(SceneObject& o, Cover cover, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    cover = cover.enter(o);
    // Only the object's own graphics are skipped; the walk still goes on to the children, since an
    // open panel further down must be drawn.
    if (!cover.hides())
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    for (Transform* child : o.transform().children()) {
        // A nested canvas draws with its own order.
        if (child->object().getComponent<Canvas>()) continue;
        collect(child->object(), cover, out);
    }
}

// The cover a canvas's root inherits from the objects above it.
Cover above(const SceneObject& root, bool anyOpen) {
    // Starts at the parent, as collect enters the root itself.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* p = root.parent(); p; p = p->parent()) chain.push_back(p);
    Cover c{anyOpen};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) c = c.enter(**it);
    return c;
}

} // namespace

std::vector<Graphic*> Canvas::graphicsInOrder(Scene& scene) {
    std::vector<Canvas*> canvases = scene.findObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    // Stable, so canvases with equal sortingOrder keep the order in which the scene returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    bool anyOpen = Panel::anyOpen(scene);
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) collect(c->object(), above(c->object(), anyOpen), out);
    return out;
}

void Canvas::describe(Fields<Canvas>& f) {
    f.value("referenceResolution", &Canvas::referenceResolution);
    f.value("portraitReference", &Canvas::portraitReference);
    f.value("expand", &Canvas::expand);
    f.value("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.value("sortingOrder", &Canvas::sortingOrder);
}

} // namespace gk
