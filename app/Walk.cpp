// Scenario commands that walk the player with the on-screen controls, as fingers would: the
// joystick held by a touch, the look field dragged with the mouse. No teleporting.

#include "app/Scenario.h"
#include "app/Targets.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/NavWorld.h"
#include "engine/Registry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <sstream>

namespace gk {

namespace {

// The touch that holds the joystick; the look field is dragged with the mouse, whose pointer id
// is never taken for an index into the touches.
constexpr int kStickFinger = 9;

RectTransform* taggedRect(Scene& scene, const char* tag, std::string& failure) {
    SceneObject* o = scene.findWithTag(tag);
    RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
    if (!r) failure = std::string("no active on-screen control tagged \"") + tag + "\"";
    return r;
}

float wrap180(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

// The body (a capsule of radius 0.4 m) well into the target's trigger volume, so the volume's
// own report sees it, or within a metre of the target when it has none.
bool arrived(const SceneObject& target, const vec3& p, float kBodyRadius = 0.25f /* 15 cm into it */) {
    for (const auto& c : target.components()) {
        auto* box = dynamic_cast<const BoxCollider*>(c.get());
        if (!box || !box->isTrigger || !box->isActiveAndEnabled()) continue;
        vec3 local = target.transform().inverseTransformPoint(p) - box->center;
        vec3 half = box->size * 0.5f + vec3(kBodyRadius, 1.0f, kBodyRadius);
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    vec3 d = target.transform().position() - p;
    return std::hypot(d.x, d.z) <= 1.0f;
}

std::string where(const vec3& p) {
    std::ostringstream s;
    s.precision(3);
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

} // namespace

bool ScenarioRunner::stick(vec2 deflection, std::string& failure) {
    Input& input = engine_.input();
    if (deflection == vec2(0.0f)) {
        if (stickHeld_) input.touchUp(kStickFinger);
        stickHeld_ = false;
        return true;
    }
    RectTransform* r = taggedRect(*engine_.activeScene(), "MobileJoystick", failure);
    if (!r) return false;
    vec2 half = r->screenRect().size * 0.5f;
    vec2 point = r->pivotScreen() + deflection * half;
    if (!stickHeld_) input.touchDown(kStickFinger, point);
    else input.touchMove(kStickFinger, point);
    stickHeld_ = true;
    return true;
}

bool ScenarioRunner::look(vec2 drag, int n, std::string& failure) {
    RectTransform* r = taggedRect(*engine_.activeScene(), "TouchField", failure);
    if (!r) return false;
    Input& input = engine_.input();
    vec2 p = r->screenRect().center();
    input.mouseMove(p);
    input.mouseDown(p);
    frames(1);
    for (int i = 0; i < n; ++i) {
        p += drag / static_cast<float>(n);
        input.mouseMove(p);
        frames(1);
    }
    input.mouseUp();
    frames(1);
    return true;
}

bool ScenarioRunner::walkTo(const std::string& targetName, double within, std::string& failure) {
    Scene* scene = engine_.activeScene();
    TargetResult t = findTarget(*scene, targetName);
    if (!t.object) { failure = "walkto: " + t.error; return false; }
    SceneObject* player = scene->findWithTag("Player");
    if (!player) { failure = "walkto: no active object tagged \"Player\""; return false; }
    Value sens;
    std::string error;
    if (!readField(*scene, "FPSController.sensivity", sens, error) || sens.number <= 0) {
        failure = "walkto: the player needs an FPSController with a look speed: " + error;
        return false;
    }
    RectTransform* field = taggedRect(*scene, "TouchField", failure);
    if (!field) return false;
    Ref<SceneObject> target = t.object->ref();
    Ref<SceneObject> body = player->ref();
    Input& input = engine_.input();
    Rect area = field->screenRect();
    bool dragging = false;
    vec2 mouse(0.0f);
    std::vector<vec3> corners;
    size_t next = 0;
    int limit = static_cast<int>(std::ceil(within / dt_));
    auto release = [&] {
        if (dragging) input.mouseUp();
        stick(vec2(0.0f), failure);
    };
    for (int frame = 0; frame < limit; ++frame) {
        if (!target.alive() || !body.alive() || engine_.activeScene() != scene ||
            (!body->activeInHierarchy() && !arrived(*target, body->transform().position(), 0.45f))) {
            release();
            failure = "walkto " + targetName + ": the target or the player went away, or the player was hidden";
            return false;
        }
        vec3 p = body->transform().position();
        // The game may hide the player on arrival (a cut scene): touching the volume is enough.
        bool hidden = !body->activeInHierarchy();
        if (arrived(*target, p, hidden ? 0.45f : 0.25f)) {
            release();
            // Let a physics step or two report the volume's enter before the next line looks.
            frames(3);
            return true;
        }
        // Plan again now and then: the player drifts, and doors and barriers change.
        if (frame % 30 == 0) {
            corners.clear();
            vec3 goal = target->transform().position();
            if (!engine_.nav().findPath(p, goal, corners)) corners = {goal};
            next = 0;
        }
        while (next + 1 < corners.size() && std::hypot(corners[next].x - p.x, corners[next].z - p.z) < 0.6f) ++next;
        vec3 to = corners[next] - p;
        float distance = std::hypot(to.x, to.z);
        vec3 angles = body->transform().eulerAngles();
        float turn = distance > 1e-3f ? wrap180(glm::degrees(std::atan2(to.x, to.z)) - angles.y) : 0.0f;
        float pitch = wrap180(angles.x);
        // Pixels of drag that turn the body by that much this frame, within a finger's reach.
        float perPixel = static_cast<float>(sens.number) * engine_.time().deltaTime;
        vec2 drag(std::clamp(turn / perPixel, -80.0f, 80.0f), std::clamp(pitch / perPixel, -80.0f, 80.0f));
        if (!dragging || !area.contains(mouse + drag)) {
            if (dragging) input.mouseUp();
            mouse = area.center();
            input.mouseMove(mouse);
            input.mouseDown(mouse);
            dragging = true;
        } else {
            mouse += drag;
            input.mouseMove(mouse);
        }
        float ahead = std::abs(turn) < 30.0f ? 1.0f : std::abs(turn) < 80.0f ? 0.35f : 0.0f;
        if (next + 1 == corners.size() && distance < 1.5f) ahead *= 0.5f;
        if (!stick(vec2(0.0f, ahead == 0.0f ? 0.001f : ahead), failure)) return false;
        frames(1);
    }
    release();
    vec3 p = body->transform().position();
    failure = "walkto " + targetName + ": not reached within " + std::to_string(within) + " s; player at " + where(p) +
              ", target at " + where(target->transform().position());
    return false;
}

} // namespace gk
