/*
 * Drives a monster that wanders until it notices the player and then chases. Each update() either
 * steers at the player or looks for them and takes a wandering step, and isAware alone decides
 * which. Sight or a call to OnAware() sets that flag, and nothing here clears it, so a chase does
 * not end by itself. start() must run first, as it fetches the agent and animator that update()
 * uses.
 */
#include "monsters/AIExample.h"

#include "engine/Collider.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/NavWorld.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

#include <cmath>

namespace gk {

// Returns an empty string on success and the error text otherwise, leaving out untouched on
// failure. Numbers must equal 0 or 1 exactly, so 0.5 is refused rather than rounded by the cast.
std::string Convert<WanderType>::from(const Value& v, WanderType& out, const Resolver&) {
    if (v.type == Value::String && (v.text == "Random" || v.text == "Waypoint")) {
        out = v.text == "Random" ? WanderType::Random : WanderType::Waypoint;
        return {};
    }
    if (v.type == Value::Number && (v.number == 0 || v.number == 1)) {
        out = static_cast<WanderType>(static_cast<int>(v.number));
        return {};
    }
    return "expected \"Random\", \"Waypoint\", 0 or 1, found " + v.json();
}

namespace {

// Degrees between two directions in double precision, so the strict sight boundary falls where
// the positions put it.
double degreesBetween(const vec3& a, const vec3& b) {
    glm::dvec3 da(a), db(b);
    // atan2 needs no normalised inputs and gives 0 to 180 degrees: (0, 0, 1) and (1, 0, 1) have
    // cross length 1 and dot 1, hence 45.
    return glm::degrees(std::atan2(glm::length(glm::cross(da, db)), glm::dot(da, db)));
}

} // namespace

void AIExample::start() {
    agent = object().getRef<NavMeshAgent>();
    AnimationController* found = object().getComponentInChildren<AnimationController>();
    if (found) anim = found->ref<AnimationController>();
    wanderPoint = RandomWanderPoint();
}

void AIExample::update() {
    if (isAware) {
        // Set again on every update so that the path follows a moving player.
        agent->setDestination(fpsc->transform().position());
        anim->setBool("Aware", true);
        agent->speed = chaseSpeed;
        return;
    }
    // If this spots the player, the rest of this update still wanders; the chase begins with the
    // next one.
    SearchForPlayer();
    Wander();
    anim->setBool("Aware", false);
    agent->speed = wanderSpeed;
}

void AIExample::OnAware() { isAware = true; }

// Falls back to the monster's own position when no usable point is found. Wander() then sees that
// point as already reached and draws another on a later update.
vec3 AIExample::RandomWanderPoint() {
    vec3 own = transform().position();
    vec3 p = Random::insideUnitSphere() * wanderRadius + own;
    vec3 onMesh;
    if (!engine().nav().nearestPoint(p, wanderRadius, onMesh)) return own;
    // A point across a wall it cannot pass would hold it at the wall for good, short of the point.
    std::vector<vec3> corners;
    if (!engine().nav().findPath(own, onMesh, corners) || corners.empty()) return own;
    vec3 end = corners.back();
    // A path may stop short of its goal, so its end is compared with the wanted point, ignoring
    // height.
    if (glm::distance(vec3(end.x, 0, end.z), vec3(onMesh.x, 0, onMesh.z)) >= kReached) return own;
    // Keeps the monster's own height, because Wander() measures the distance in all three axes.
    return vec3(onMesh.x, own.y, onMesh.z);
}

bool AIExample::inSightCone(const vec3& point) const {
    vec3 local = transform().inverseTransformPoint(point);
    double angle = degreesBetween(kForward, local);
    float distance = glm::distance(transform().position(), point);
    // fov is the full angle: 120 allows just under 60 degrees to either side of forward.
    return angle < fov * 0.5 && distance < viewDistance;
}

void AIExample::SearchForPlayer() {
    vec3 player = fpsc->transform().position();
    if (!inSightCone(player)) return;
    Hit hit;
    if (!engine().physics().linecast(transform().position(), player, hit)) return;
    // The tag is read from the hit collider's own object, so anything else reported by the cast
    // leaves the player unseen.
    if (hit.collider->object().tag == "Player") isAware = true;
}

void AIExample::Wander() {
    vec3 own = transform().position();
    if (wanderType == WanderType::Waypoint) {
        if (waypoints.size() < 2) {
            log().warning("Please assign more than 1 waypoint to the AI: " + object().name);
            return;
        }
        vec3 target = waypoints[static_cast<size_t>(waypointIndex)]->transform().position();
        if (glm::distance(own, target) < kReached) {
            // Wraps to the start: with three waypoints the index runs 0, 1, 2, 0. The new target
            // is handed to the agent on the next update.
            waypointIndex = waypointIndex + 1 >= static_cast<int>(waypoints.size()) ? 0 : waypointIndex + 1;
            return;
        }
        agent->setDestination(target);
        return;
    }
    if (glm::distance(own, wanderPoint) < kReached) {
        wanderPoint = RandomWanderPoint();
        return;
    }
    agent->setDestination(wanderPoint);
}

void AIExample::describe(Fields<AIExample>& f) {
    f.ref("fpsc", &AIExample::fpsc);
    f.value("wanderType", &AIExample::wanderType);
    f.value("wanderSpeed", &AIExample::wanderSpeed);
    f.value("chaseSpeed", &AIExample::chaseSpeed);
    f.value("fov", &AIExample::fov);
    f.value("viewDistance", &AIExample::viewDistance);
    f.value("wanderRadius", &AIExample::wanderRadius);
    f.refs("waypoints", &AIExample::waypoints);
    f.value("isAware", &AIExample::isAware);
    // start() replaces this value, while isAware and waypointIndex keep what they were given.
    f.value("wanderPoint", &AIExample::wanderPoint);
    f.value("waypointIndex", &AIExample::waypointIndex);
    f.handler("OnAware", &AIExample::OnAware);
}

} // namespace gk

GK_COMPONENT(AIExample)
