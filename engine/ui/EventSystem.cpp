/*
 * Carries each pointer from press to release and sends the matching calls to one object's
 * components. A press picks its target once and stores it under the pointer id; later moves and
 * the release go to that object wherever the pointer is by then. The release also counts as a
 * click if the same object would still take a press at that spot. Handlers may hide or destroy
 * objects, so the target is checked again between calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace gk {

Graphic* EventSystem::raycast(vec2 screen) const {
    Scene* scene = engine_.activeScene();
    if (!scene) return nullptr;
    auto graphics = Canvas::graphicsInOrder(*scene);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        // Graphics that take no presses are passed through, so a label lying over a button does
        // not block it.
        if (!g->raycastTarget) continue;
        RectTransform* r = g->rect();
        if (r && r->screenRect().contains(screen)) return g;
    }
    return nullptr;
}

namespace {

bool handles(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c->handlesPointer()) return true;
    return false;
}

} // namespace

SceneObject* EventSystem::pressTargetAt(vec2 screen) const {
    Graphic* g = raycast(screen);
    for (SceneObject* o = g ? &g->object() : nullptr; o; o = o->parent())
        if (handles(*o)) return o;
    return nullptr;
}

template <class F> void EventSystem::send(SceneObject& target, const char* what, F&& f) {
    const auto& comps = target.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        // Checked before every component, because the handler of the one before may have destroyed
        // or hidden the target.
        if (target.destroyed() || !target.activeInHierarchy()) return;
        Component& c = *comps[i];
        if (!c.enabled() || !c.handlesPointer()) continue;
        engine_.call(c, what, [&] { f(c); });
    }
}

void EventSystem::process(const std::vector<PointerChange>& changes) {
    for (const auto& c : changes) {
        switch (c.kind) {
            case PointerChange::Down: down(c); break;
            case PointerChange::Move: move(c); break;
            case PointerChange::Up: up(c); break;
        }
    }
}

void EventSystem::down(const PointerChange& c) {
    SceneObject* target = pressTargetAt(c.position);
    // Stored even without a target, so `pressed` reports the pointer as held and its later moves
    // and release are recognised and ignored.
    pointers_[c.pointerId] = Press{target ? target->ref() : Ref<SceneObject>(), c.position, c.position};
    if (!target) {
        // A graphic that takes presses but has no handler above it still shields the world: only a
        // press that hits no such graphic goes on to the colliders.
        if (!raycast(c.position)) tapWorld(c.position);
        return;
    }
    PointerEvent e{c.pointerId, c.position, c.position, vec2(0.0f)};
    send(*target, "onPointerDown", [&](Component& comp) { comp.onPointerDown(e); });
}

void EventSystem::move(const PointerChange& c) {
    auto it = pointers_.find(c.pointerId);
    if (it == pointers_.end()) return;
    Press& p = it->second;
    PointerEvent e{c.pointerId, c.position, p.pressPosition, c.position - p.last};
    // Updated after the delta is taken and before handlers run. A press at x = 100 moved to 110
    // and then 115 gives deltas of 10 and 5, while pressPosition stays at 100.
    p.last = c.position;
    SceneObject* target = p.target.get();
    if (!target || target->destroyed()) return;
    send(*target, "onDrag", [&](Component& comp) { comp.onDrag(e); });
}

void EventSystem::up(const PointerChange& c) {
    auto it = pointers_.find(c.pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so handlers see the pointer as released and the
    // data outlives a call to `clear`.
    Press p = it->second;
    pointers_.erase(it);
    SceneObject* held = p.target.get();
    if (!held || held->destroyed()) return;
    PointerEvent e{c.pointerId, c.position, p.pressPosition, c.position - p.last};
    SceneObject& target = *held;
    send(target, "onPointerUp", [&](Component& comp) { comp.onPointerUp(e); });
    // A click needs the release over the same element, and the element still shown.
    if (target.destroyed() || !target.activeInHierarchy() || pressTargetAt(c.position) != &target) return;
    send(target, "onPointerClick", [&](Component& comp) { comp.onPointerClick(e); });
}

void EventSystem::tapWorld(vec2 screen) {
    Scene* scene = engine_.activeScene();
    Camera* camera = scene ? Camera::main(*scene) : nullptr;
    if (!camera) return;
    vec3 origin, direction;
    camera->screenRay(screen, engine_.input().screenSize(), origin, direction);
    Hit hit;
    // The camera's far plane limits the ray, so colliders beyond the drawn distance cannot be
    // tapped.
    if (!engine_.physics().raycast(origin, direction, camera->farPlane, hit, ~0u, true)) return;
    SceneObject& o = hit.collider->object();
    const auto& comps = o.components();
    // Stops as soon as one component's onTap leaves the object inactive.
    for (size_t i = 0; i < comps.size() && o.activeInHierarchy(); ++i) {
        Component& comp = *comps[i];
        engine_.call(comp, "onTap", [&] { comp.onTap(); });
    }
}

} // namespace gk
