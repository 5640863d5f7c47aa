// Scenario commands that walk the player with the on-screen controls, as fingers would: the
// joystick held by a touch, the look field dragged with the mouse. No teleporting.

#include "app/ScenarioTable.h"
#include "app/ScenarioWords.h"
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

// The body (a capsule of radius 0.4 m) well into the target's trigger volume (a box, or a sphere
// taken as the upright cylinder round it), so the volume's own report sees it, or within a metre
// of the target when it has none.
bool arrived(const SceneObject& target, const vec3& p, float kBodyRadius = 0.25f /* 15 cm into it */) {
    for (const auto& c : target.components()) {
        if (auto* ball = dynamic_cast<const SphereCollider*>(c.get());
            ball && ball->isTrigger && ball->isActiveAndEnabled()) {
            vec3 local = target.transform().inverseTransformPoint(p) - ball->center;
            return std::hypot(local.x, local.z) <= ball->radius + kBodyRadius &&
                   std::abs(local.y) <= ball->radius + 1.0f;
        }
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

bool holdStick(ScenarioPlay& play, vec2 deflection, std::string& failure) {
    Input& input = play.engine.input();
    if (deflection == vec2(0.0f)) {
        if (play.stickHeld) input.touchUp(kStickFinger);
        play.stickHeld = false;
        return true;
    }
    RectTransform* r = taggedRect(play.scene(), "MobileJoystick", failure);
    if (!r) return false;
    vec2 half = r->screenRect().size * 0.5f;
    vec2 point = r->pivotScreen() + deflection * half;
    if (!play.stickHeld) input.touchDown(kStickFinger, point);
    else input.touchMove(kStickFinger, point);
    play.stickHeld = true;
    return true;
}

bool dragLook(ScenarioPlay& play, vec2 drag, int n, std::string& failure) {
    RectTransform* r = taggedRect(play.scene(), "TouchField", failure);
    if (!r) return false;
    Input& input = play.engine.input();
    vec2 p = r->screenRect().center();
    input.mouseMove(p);
    input.mouseDown(p);
    play.frames(1);
    for (int i = 0; i < n; ++i) {
        p += drag / static_cast<float>(n);
        input.mouseMove(p);
        play.frames(1);
    }
    input.mouseUp();
    play.frames(1);
    return true;
}

namespace {

// The mouse dragging the look field: pressed at its centre, moved by the drag each frame, and
// pressed anew at the centre when a drag would leave the field.
struct LookDrag {
    Input& input;
    Rect area;
    bool dragging = false;
    vec2 mouse{0.0f};

    void by(vec2 drag) {
        if (dragging && area.contains(mouse + drag)) {
            mouse += drag;
            input.mouseMove(mouse);
            return;
        }
        release();
        mouse = area.center();
        input.mouseMove(mouse);
        input.mouseDown(mouse);
        dragging = true;
    }
    void release() {
        if (dragging) input.mouseUp();
        dragging = false;
    }
};

// The corners of the way to the goal on the navigation mesh, the straight line without one.
struct Route {
    std::vector<vec3> corners;
    size_t next = 0;

    void plan(const NavWorld& nav, const vec3& from, const vec3& goal) {
        corners.clear();
        if (!nav.findPath(from, goal, corners)) corners = {goal};
        next = 0;
    }
    // The corner to head for: the first one not yet reached.
    const vec3& ahead(const vec3& p) {
        while (next + 1 < corners.size() && std::hypot(corners[next].x - p.x, corners[next].z - p.z) < 0.6f) ++next;
        return corners[next];
    }
    bool last() const { return next + 1 == corners.size(); }
};

struct Steer {
    vec2 drag{0.0f};   // look-field pixels this frame
    float forward = 0; // joystick deflection ahead
};

// Turns towards the corner and levels the view, at most a finger's reach a frame; walks ahead
// when facing the way, slowly when turning, and slows for the goal.
Steer steer(const Transform& body, const vec3& corner, bool last, float degreesPerPixel) {
    vec3 p = body.position();
    vec3 to = corner - p;
    float distance = std::hypot(to.x, to.z);
    vec3 angles = body.eulerAngles();
    float turn = distance > 1e-3f ? wrap180(glm::degrees(std::atan2(to.x, to.z)) - angles.y) : 0.0f;
    float pitch = wrap180(angles.x);
    Steer s;
    s.drag =
        vec2(std::clamp(turn / degreesPerPixel, -80.0f, 80.0f), std::clamp(pitch / degreesPerPixel, -80.0f, 80.0f));
    s.forward = std::abs(turn) < 30.0f ? 1.0f : std::abs(turn) < 80.0f ? 0.35f : 0.0f;
    if (last && distance < 1.5f) s.forward *= 0.5f;
    // A hair of deflection keeps the finger down while turning on the spot.
    if (s.forward == 0.0f) s.forward = 0.001f;
    return s;
}

} // namespace

namespace {

// Where a walk heads: an object of the scene, or a point on the ground (no object, `point` set).
// Against what the navigation mesh does not know (a door leaf standing open, a barrel pushed
// into the way) the body stops while the stick is held ahead. Then it steps aside, to the right
// and to the left in turn, longer each time, and plans again from where it got to.
struct Unstick {
    long long checkEvery; // frames between looks at the progress (half a second)
    vec3 from{0.0f};      // where the body stood at the last look
    long long sinceLook = 0;
    long long aside = 0; // frames of stepping aside still to go
    int tries = 0;       // times stuck on this walk

    explicit Unstick(double dt) : checkEvery(scenarioFramesIn(0.5, dt)) {}

    float side() const { return tries % 2 == 1 ? 1.0f : -1.0f; }

    // Each frame of walking: whether to step aside now; `replan` turns true when a step ends.
    bool stepping(const vec3& p, bool pushing, bool& replan) {
        if (aside > 0) {
            if (--aside == 0) {
                replan = true;
                restart(p);
            }
            return aside > 0;
        }
        if (!pushing) {
            restart(p);
            return false;
        }
        if (++sinceLook < checkEvery) return false;
        bool stuck = std::hypot(p.x - from.x, p.z - from.z) < 0.15f;
        restart(p);
        if (!stuck) return false;
        ++tries;
        aside = checkEvery * ((tries + 1) / 2 + 1) * 6 / 5; // 1.2 s, 1.2 s, 1.8 s, 1.8 s, ...
        return true;
    }
    void restart(const vec3& p) {
        from = p;
        sinceLook = 0;
    }
};

struct Goal {
    std::string name;
    Ref<SceneObject> object;
    vec3 point{0.0f};
    bool isPoint = false;

    bool gone() const { return !isPoint && !object.alive(); }
    vec3 position() const { return isPoint ? point : object->transform().position(); }
    bool reached(const vec3& p, float bodyRadius) const {
        if (!isPoint) return arrived(*object, p, bodyRadius);
        return std::hypot(point.x - p.x, point.z - p.z) <= 1.0f;
    }
};

bool walk(ScenarioPlay& play, const Goal& goal, double within, std::string& failure) {
    Scene* scene = play.engine.activeScene();
    SceneObject* player = scene->findWithTag("Player");
    if (!player) {
        failure = "walkto: no active object tagged \"Player\"";
        return false;
    }
    Value sens;
    std::string error;
    if (!readField(*scene, "FPSController.sensivity", sens, error) || sens.number <= 0) {
        failure = "walkto: the player needs an FPSController with a look speed: " + error;
        return false;
    }
    RectTransform* field = taggedRect(*scene, "TouchField", failure);
    if (!field) return false;
    Ref<SceneObject> body = player->ref();
    LookDrag look{play.engine.input(), field->screenRect()};
    Route route;
    Unstick unstick(play.dt);
    bool replan = true;
    auto release = [&] {
        look.release();
        holdStick(play, vec2(0.0f), failure);
    };
    long long limit = scenarioFramesIn(within, play.dt);
    for (long long frame = 0; frame < limit; ++frame) {
        bool gone = goal.gone() || !body.alive() || play.engine.activeScene() != scene;
        // The game may hide the player on arrival (a cut scene): touching the volume is enough then.
        bool hidden = !gone && !body->activeInHierarchy();
        if (!gone && goal.reached(body->transform().position(), hidden ? 0.45f : 0.25f)) {
            release();
            // Let a physics step or two report the volume's enter before the next line looks.
            play.frames(3);
            return true;
        }
        // Hidden on the way (caught, or taken into a cut scene): the walk ends there, and the
        // script's next lines look at what the game did.
        if (hidden) {
            release();
            play.engine.log().info("walkto " + goal.name + ": the player was hidden on the way at " +
                                   where(body->transform().position()));
            return true;
        }
        if (gone) {
            release();
            failure = "walkto " + goal.name + ": the target or the player went away";
            return false;
        }
        // Plan again now and then: the player drifts, and doors and barriers change.
        vec3 p = body->transform().position();
        if (replan || frame % 30 == 0) route.plan(play.engine.nav(), p, goal.position());
        replan = false;
        const vec3& corner = route.ahead(p);
        Steer s = steer(body->transform(), corner, route.last(),
                        static_cast<float>(sens.number) * play.engine.time().deltaTime);
        vec2 stick(0.0f, s.forward);
        if (unstick.stepping(p, s.forward >= 0.35f, replan)) stick = vec2(unstick.side(), 0.4f);
        look.by(s.drag);
        if (!holdStick(play, stick, failure)) return false;
        play.frames(1);
    }
    release();
    vec3 p = body->transform().position();
    failure = "walkto " + goal.name + ": not reached within " + std::to_string(within) + " s; player at " + where(p) +
              ", target at " + where(goal.position());
    return false;
}

} // namespace

bool walkTo(ScenarioPlay& play, const std::string& targetName, double within, std::string& failure) {
    TargetResult t = findTarget(*play.engine.activeScene(), targetName);
    if (!t.object) {
        failure = "walkto: " + t.error;
        return false;
    }
    return walk(play, Goal{targetName, t.object->ref()}, within, failure);
}

bool walkToPoint(ScenarioPlay& play, vec3 point, double within, std::string& failure) {
    return walk(play, Goal{where(point), {}, point, true}, within, failure);
}

} // namespace gk
