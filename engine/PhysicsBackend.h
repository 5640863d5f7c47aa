#pragma once
// The physics world behind the engine's collider, rigid-body and character components.
// Bodies are plain ids; the engine keeps the mapping from ids to colliders and delivers the
// reports to components. No physics-library type appears here.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace gk {

using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = 0;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};             // offset from the body's origin, local units; default 0
    glm::vec3 size{1.0f};               // box: full extents, local units; default 1 × 1 × 1
    float radius = 0.5f;                // sphere and capsule radius, local units; default 0.5
    float height = 2.0f;                // capsule: total height including the caps; default 2
    int direction = 1;                  // capsule axis: 0 x, 1 y, 2 z; default y
    std::vector<glm::vec3> vertices;    // mesh: triangle vertices, local units (static bodies only)
    std::vector<std::uint32_t> indices; // mesh: three per triangle
};

enum class Motion {
    Static,    // never moves by itself; moving it by pose is a teleport
    Kinematic, // moved by setting its pose; pushes dynamic bodies, is not pushed
    Dynamic,   // moved by the simulation (gravity, forces, contacts)
};

struct BodyDef {
    ShapeDef shape;
    bool isTrigger = false;         // reports overlaps, never blocks; default false
    Motion motion = Motion::Static; // default static
    float mass = 1.0f;              // dynamic bodies only, kilograms; default 1
    int layer = 0;                  // 0..31; default 0
    // Layers of the bodies this one meets (bit n: layer n); default every layer. Two bodies
    // block, touch and report each other only when each one's mask holds the other's layer.
    std::uint32_t meets = ~0u;
    glm::vec3 position{0.0f};       // world position, metres
    glm::quat rotation{1, 0, 0, 0}; // world rotation
    glm::vec3 scale{1.0f};          // world scale applied to the shape
};

// Reports of one physics step. Exactly one per trigger pair per step: Enter when an overlap
// begins, Stay at every later step while it lasts, Exit when it ends. CollisionEnter when two
// solid bodies start touching. `a` and `b` are the two bodies; the engine delivers each report to
// both sides.
enum class ContactKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactKind kind;
    BodyId a;
    BodyId b;
    glm::vec3 point{0.0f};  // CollisionEnter: a contact point in world space
    glm::vec3 normal{0.0f}; // CollisionEnter: the contact normal pointing from b to a
};

struct RayHit {
    BodyId body = kNoBody;
    glm::vec3 point{0.0f};  // world space
    glm::vec3 normal{0.0f}; // world space
    float distance = 0.0f;  // along the ray or sweep, metres
};

// The capsule moved by the character mover (collide and slide).
struct CharacterDef {
    float radius = 0.4f;       // metres; default 0.4
    float height = 1.8f;       // total height including the caps, metres; default 1.8
    float stepOffset = 0.35f;  // highest step climbed without jumping, metres; default 0.35
    float slopeLimit = 45.0f;  // steepest walkable slope, degrees; default 45
    float skinWidth = 0.02f;   // gap kept from surfaces, metres; default 0.02
    int layer = 0;             // default 0
    std::uint32_t meets = ~0u; // layers it meets, as BodyDef::meets; default every layer
    glm::vec3 position{0.0f};  // world position of the capsule's centre
};

enum CollisionFlags : unsigned {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    virtual BodyId createBody(const BodyDef& def) = 0;
    virtual void destroyBody(BodyId id) = 0;

    // A disabled body leaves the world: no contacts, no queries, and its current trigger pairs
    // are forgotten without an Exit report. Enabled again inside a volume it reports a new Enter.
    virtual void setEnabled(BodyId id, bool enabled) = 0;

    virtual void setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) = 0;
    virtual void setScale(BodyId id, const glm::vec3& scale) = 0;
    virtual void pose(BodyId id, glm::vec3& position, glm::quat& rotation) const = 0;
    virtual void setMotion(BodyId id, Motion motion) = 0;
    virtual void setVelocity(BodyId id, const glm::vec3& velocity) = 0;
    virtual glm::vec3 velocity(BodyId id) const = 0;
    virtual void addForce(BodyId id, const glm::vec3& force) = 0;

    // Advances the simulation by `dt` seconds and appends the step's reports to `out`.
    // Pairs are reported when at least one side is a trigger and at least one side is not static.
    virtual void step(float dt, std::vector<ContactEvent>& out) = 0;

    // Queries see enabled bodies whose layer is in `layerMask`; triggers are included only when
    // `hitTriggers` is true.
    virtual std::vector<BodyId> overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                              bool hitTriggers) const = 0;
    virtual std::vector<RayHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance, unsigned layerMask, bool hitTriggers) const = 0;
    virtual bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                         bool hitTriggers, RayHit& hit) const = 0;
    virtual bool linecast(const glm::vec3& from, const glm::vec3& to, unsigned layerMask, bool hitTriggers,
                          RayHit& hit) const = 0;

    // Character mover: a capsule body that takes part in trigger reports as a moving body.
    virtual BodyId createCharacter(const CharacterDef& def) = 0;
    // Moves by `displacement` with collide-and-slide: slides along walls, climbs steps up to the
    // step offset, does not walk up slopes steeper than the limit. Returns CollisionFlags.
    virtual unsigned moveCharacter(BodyId id, const glm::vec3& displacement) = 0;
    virtual bool isGrounded(BodyId id) const = 0;
};

} // namespace gk
