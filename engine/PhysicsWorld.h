#pragma once
// The engine's side of physics: maps bodies to colliders, keeps bodies in step with their
// transforms, runs the backend's steps and delivers the reports to the components of both
// objects. Without a backend every collider is inert and every query finds nothing.

#include "engine/Math.h"
#include "engine/PhysicsBackend.h"

#include <memory>
#include <unordered_map>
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
    bool raycast(const vec3& origin, const vec3& direction, float maxDistance, Hit& hit,
                 unsigned layerMask = ~0u, bool hitTriggers = false) const;
    bool linecast(const vec3& from, const vec3& to, Hit& hit, unsigned layerMask = ~0u,
                  bool hitTriggers = false) const;

    int bodyCount() const { return static_cast<int>(colliders_.size()); }

private:
    void pushTransforms();
    void pullDynamic();
    void deliver(const std::vector<ContactEvent>& events);
    Hit toHit(const RayHit& h) const;

    Engine& engine_;
    std::unique_ptr<PhysicsBackend> backend_;
    std::unordered_map<BodyId, Collider*> colliders_;
    std::vector<Collider*> order_;   // creation order, for deterministic syncing
    std::vector<ContactEvent> events_;
};

} // namespace gk
