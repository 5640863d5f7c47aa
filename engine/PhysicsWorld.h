#pragma once
// The engine's side of physics: maps bodies to colliders, keeps bodies in step with their
// transforms, runs the backend's steps and delivers the reports to the components of both
// objects. Without a backend every collider is inert and every query finds nothing.
//
// A body that leaves the world inside a volume (its object hidden) gets no exit then. When both
// sides are back, the first step tells what happened meanwhile: still overlapping, a new enter
// (the backend's); apart (moved while hidden: a player hidden in a wardrobe and sent into a house),
// the exit a walk out would have given, in the same step a walk out's would come. A side that was
// removed meanwhile ends the pair with no report.

#include "engine/Math.h"
#include "engine/PhysicsBackend.h"

#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gk {

class Collider;
class Engine;

struct Hit {
    Collider* collider = nullptr;
    vec3 point{0.0f};
    vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    using Pair = std::pair<BodyId, BodyId>; // two bodies, the smaller id first
    PhysicsWorld(Engine& engine, std::unique_ptr<PhysicsBackend> backend);
    ~PhysicsWorld();

    PhysicsBackend* backend() const { return backend_.get(); }

    BodyId add(Collider& collider, const BodyDef& def);
    BodyId addCharacter(Collider& collider, const CharacterDef& def);
    void remove(BodyId body);
    void setEnabled(BodyId body, bool enabled);
    Collider* collider(BodyId body) const;

    // One fixed step: push moved transforms, fixedUpdate, simulate, pull dynamic bodies, report.
    void step(float dt);
    // Pushes a collider's transform to its body now (after a teleport of a mover).
    void sync(Collider& collider);

    std::vector<Collider*> overlapSphere(const vec3& center, float radius, unsigned layerMask = ~0u,
                                         bool hitTriggers = true) const;
    std::vector<Hit> sphereCastAll(const vec3& origin, float radius, const vec3& direction, float maxDistance,
                                   unsigned layerMask = ~0u, bool hitTriggers = false) const;
    bool raycast(const vec3& origin, const vec3& direction, float maxDistance, Hit& hit, unsigned layerMask = ~0u,
                 bool hitTriggers = false) const;
    bool linecast(const vec3& from, const vec3& to, Hit& hit, unsigned layerMask = ~0u, bool hitTriggers = false) const;

    int bodyCount() const { return static_cast<int>(colliders_.size()); }

private:
    void pushTransforms();
    void pullDynamic();
    void settleAwayPairs(std::vector<ContactEvent>& events);
    void recordPairs(const std::vector<ContactEvent>& events);
    void forgetPairs(BodyId body);
    void deliver(const std::vector<ContactEvent>& events);
    Hit toHit(const RayHit& h) const;

    Engine& engine_;
    std::unique_ptr<PhysicsBackend> backend_;
    std::unordered_map<BodyId, Collider*> colliders_;
    std::vector<Collider*> order_; // creation order, for deterministic syncing
    std::vector<ContactEvent> events_;
    std::set<Pair> touching_; // trigger pairs whose last report was an enter or a stay
    std::set<Pair> away_;     // touching pairs one side of which left the world
};

} // namespace gk
