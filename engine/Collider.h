#pragma once
// Colliders, rigid bodies and the character mover: the components through which objects take
// part in physics. A collider is in the world while its object is active and it is enabled.
// Motion: a collider with a RigidBody on its object is dynamic (or kinematic); one under a
// RigidBody or CharacterController moves with it; any other is static (moving it teleports it).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/PhysicsBackend.h"

namespace gk {

class Collider : public Component {
public:
    bool isTrigger = false; // reports overlaps and never blocks; default false
    vec3 center{0.0f};      // offset from the object's origin, local metres; default 0
    // Layers (0..31) of the colliders this one meets; default empty: every layer. Two colliders
    // block, touch and report each other only when each one meets the other's layer, so a
    // collider can be kept to one kind of volume.
    std::vector<int> meets;

    BodyId body() const { return body_; }
    Motion motion() const { return motion_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    virtual ShapeDef shape() const = 0;
    // The `meets` list as a mask of layers; entries outside 0..31 are left out with a warning.
    std::uint32_t meetsMask() const;
    virtual BodyId create(const BodyDef& def);
    template <class T> static void describeCollider(Fields<T>& f) {
        f.value("isTrigger", &T::isTrigger);
        f.value("center", &T::center);
        f.value("meets", &T::meets);
    }

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    BodyId body_ = kNoBody;
    Motion motion_ = Motion::Static;
    vec3 syncedPosition_{0.0f};
    quat syncedRotation_{1, 0, 0, 0};
    vec3 syncedScale_{1.0f};
};

class BoxCollider : public Collider {
public:
    vec3 size{1.0f}; // full extents, local metres; default 1 × 1 × 1
    static void describe(Fields<BoxCollider>& f);

protected:
    ShapeDef shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f; // local metres; default 0.5
    static void describe(Fields<SphereCollider>& f);

protected:
    ShapeDef shape() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f; // local metres; default 0.5
    float height = 2.0f; // total height with the caps, local metres; default 2
    int direction = 1;   // axis: 0 x, 1 y, 2 z; default y
    static void describe(Fields<CapsuleCollider>& f);

protected:
    ShapeDef shape() const override;
};

class RigidBody : public Component {
public:
    float mass = 1.0f;        // kilograms; default 1
    bool isKinematic = false; // moved by setting its position, not by forces; default false

    vec3 velocity() const;
    void setVelocity(const vec3& v);
    void addForce(const vec3& force);
    // Switching the flag at run time changes the bodies of this object's colliders: a body made
    // non-kinematic falls from where it stands from the next physics step. Setting the state it
    // already has changes nothing, so a released body asked again every frame keeps its motion.
    void setKinematic(bool kinematic);

    static void describe(Fields<RigidBody>& f);
};

// The first-person body's mover: a capsule moved by displacements with collide-and-slide.
class CharacterController : public Collider {
public:
    float radius = 0.4f;      // metres; default 0.4
    float height = 1.8f;      // metres, caps included; default 1.8
    float stepOffset = 0.35f; // highest step climbed, metres; default 0.35
    float slopeLimit = 45.0f; // steepest walkable slope, degrees; default 45

    // Moves by `displacement` (metres, world) and returns the CollisionFlags of the move.
    unsigned move(const vec3& displacement);
    bool isGrounded() const;

    static void describe(Fields<CharacterController>& f);

protected:
    ShapeDef shape() const override;
    BodyId create(const BodyDef& def) override;

private:
    unsigned lastFlags_ = 0;
};

struct Collision {
    Collider& collider; // the other collider
    vec3 point{0.0f};
    vec3 normal{0.0f};
};

} // namespace gk
