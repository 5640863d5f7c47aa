#pragma once
// A simple monster on the navigation mesh. Unaware, it wanders (to random points within
// `wanderRadius` of where it stands, or round a loop of waypoints) and looks for the player: seen strictly inside
// half of `fov` off its facing and strictly nearer than `viewDistance`, with the first thing on a
// line to the player being the player. Alerted by sight or by `OnAware` (a noise, a touch), it
// chases the player at `chaseSpeed` for good; nothing makes it forget.
//
// A random point with no navigation mesh within `wanderRadius`, or whose mesh point it has no
// way to (beyond a wall of its pen), keeps the monster where it stands; it picks again on its
// next frame. What keeps a wanderer in its place is the level: a pen its mesh does not leave.

#include "engine/AnimationController.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NavMeshAgent.h"

#include <vector>

namespace gk {

enum class WanderType { Random = 0, Waypoint = 1 };

template <> struct Convert<WanderType> {
    static const char* kind() { return "wander type"; }
    static std::string from(const Value& v, WanderType& out, const Resolver&);
    static Value to(WanderType t) { return Value::of(t == WanderType::Random ? "Random" : "Waypoint"); }
};

class AIExample : public Component {
public:
    static constexpr float kReached = 2.0f; // metres: a destination nearer than this is reached

    Ref<SceneObject> fpsc;                      // the player watched and chased
    WanderType wanderType = WanderType::Random; // how it wanders while unaware; default Random
    float wanderSpeed = 4.0f;                   // metres per second while unaware; default 4
    float chaseSpeed = 7.0f;                    // metres per second while aware; default 7
    float fov = 120.0f;                         // degrees, full width of the field of view; default 120
    float viewDistance = 10.0f;                 // metres of sight; default 10
    float wanderRadius = 7.0f;                  // metres: reach of a random wander point; default 7
    std::vector<Ref<SceneObject>> waypoints;    // the loop for Waypoint wandering
    bool isAware = false;                       // knows of the player; never cleared
    vec3 wanderPoint{0.0f};                     // the current random destination
    Ref<NavMeshAgent> agent;                    // the own object's agent, found at start
    Ref<AnimationController> anim;              // on the own object or a child, found at start
    int waypointIndex = 0;                      // the current waypoint

    void start() override;
    void update() override;

    void OnAware();
    // Whether `point` lies inside its field of view and sight range (walls not looked at).
    bool inSightCone(const vec3& point) const;
    vec3 RandomWanderPoint();
    void SearchForPlayer();
    void Wander();

    static void describe(Fields<AIExample>& f);
};

} // namespace gk
