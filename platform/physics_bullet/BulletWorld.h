#pragma once
// The world behind createBulletPhysics(). Internal to this folder: it names Bullet types.

#include "platform/physics_bullet/BulletConvert.h"
#include "platform/physics_bullet/BulletPhysics.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gk {

// Broadphase groups. Static solids never pair with each other, so the broadphase itself drops
// the pairs that could not be reported. Static triggers have a world of their own (see below).
enum BroadphaseGroup : int {
    kGroupStatic = 1,
    kGroupStaticTrigger = 2,
    kGroupMoving = 4,
    kGroupMovingTrigger = 8,
    kGroupCharacter = 16,
};

// What a character touched during its moves, kept until the next step turns it into reports.
struct MoveTouch {
    BodyId other = kNoBody;
    btVector3 point{0, 0, 0};  // world space
    btVector3 normal{0, 1, 0}; // from the other body towards the character
};

// What a character mover carries (not called Character: the game has a component of that name
// in the same namespace, and one program may hold only one class of a name).
struct MoverState {
    CharacterDef def;                           // clamped to sane values at creation
    std::unique_ptr<btCapsuleShape> sweepShape; // the capsule grown by the skin width
    bool grounded = false;                      // the last move or teleport ended on ground
    bool movedSinceStep = false;                // pendingTouches holds this step's touches
    std::vector<MoveTouch> pendingTouches;      // hits of the moves since the last step
    std::vector<MoveTouch> touches;             // hits the last step counted
};

// One body of the world. Members are destroyed bottom up: the Bullet object before its
// motion state, shape and the mesh data the shape reads.
struct Body {
    BodyId id = kNoBody;
    ShapeDef shape;        // as given; meshes keep their cleaned-up triangles here
    glm::vec3 scale{1.0f}; // world scale baked into collisionShape
    Motion motion = Motion::Static;
    float mass = 1.0f;         // kilograms, used while dynamic
    int layer = 0;             // 0..31
    std::uint32_t meets = ~0u; // layers of the bodies it meets, bit n for layer n
    bool isTrigger = false;
    bool enabled = true;
    glm::quat rotation{1, 0, 0, 0};        // characters only: their capsule itself stays upright
    std::unique_ptr<MoverState> character; // set for character movers only
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> collisionShape;
    std::unique_ptr<btDefaultMotionState> motionState; // kinematic and dynamic bodies
    std::unique_ptr<btRigidBody> object;
    btCollisionWorld* home = nullptr; // the world it is in, or null while disabled
    bool warnedNonFinite = false;     // a broken value was logged once; later ones are not

    bool isStaticTrigger() const { return isTrigger && motion == Motion::Static && !character; }
};

// True when each body's mask holds the other's layer: only then do they block or report.
inline bool meet(const Body& a, const Body& b) { return ((a.meets >> b.layer) & 1u) && ((b.meets >> a.layer) & 1u); }

// The Body behind a Bullet object, or null for the temporary objects of queries.
inline Body* bodyOf(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

// Refreshes the body's bounds in the broadphase after it was moved by hand.
inline void refreshBounds(Body& body) {
    if (body.home) body.home->updateSingleAabb(body.object.get());
}

// Key of an unordered pair of bodies: the smaller id in the high half.
using PairKey = std::uint64_t;
inline PairKey pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (static_cast<PairKey>(a) << 32) | b;
}
inline BodyId pairFirst(PairKey k) { return static_cast<BodyId>(k >> 32); }
inline BodyId pairSecond(PairKey k) { return static_cast<BodyId>(k & 0xffffffffu); }

void warn(std::string_view message);
// True when every part of `value` is a number; otherwise warns (once per body) and the caller
// ignores the call, so a broken value from game code never reaches the simulation.
bool finiteOrWarn(Body& body, const glm::vec3& value, const char* what);

// Builds the collision shape of `shape` at `scale`. Meshes read their triangles from `body`.
std::unique_ptr<btCollisionShape> buildShape(Body& body);
// Cleans a mesh in place: drops triangles with indices out of range and a trailing partial one.
void cleanMesh(ShapeDef& shape, BodyId id);
// Offset of the shape's centre from the body's origin in the body's frame, at the body's scale.
btVector3 centerOffset(const Body& body);

class BulletWorld;
// The dispatcher that hands pairs with a trigger side to the world instead of building contacts.
std::unique_ptr<btCollisionDispatcher> makeDispatcher(btCollisionConfiguration* config, BulletWorld* world);

class BulletWorld final : public PhysicsBackend {
public:
    BulletWorld();
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    BodyId createBody(const BodyDef& def) override;
    void destroyBody(BodyId id) override;
    void setEnabled(BodyId id, bool enabled) override;
    void setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) override;
    void setScale(BodyId id, const glm::vec3& scale) override;
    void pose(BodyId id, glm::vec3& position, glm::quat& rotation) const override;
    void setMotion(BodyId id, Motion motion) override;
    void setVelocity(BodyId id, const glm::vec3& velocity) override;
    glm::vec3 velocity(BodyId id) const override;
    void addForce(BodyId id, const glm::vec3& force) override;

    void step(float dt, std::vector<ContactEvent>& out) override;

    std::vector<BodyId> overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                      bool hitTriggers) const override;
    std::vector<RayHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                      float maxDistance, unsigned layerMask, bool hitTriggers) const override;
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                 bool hitTriggers, RayHit& hit) const override;
    bool linecast(const glm::vec3& from, const glm::vec3& to, unsigned layerMask, bool hitTriggers,
                  RayHit& hit) const override;

    BodyId createCharacter(const CharacterDef& def) override;
    unsigned moveCharacter(BodyId id, const glm::vec3& displacement) override;
    bool isGrounded(BodyId id) const override;

    const BulletStepStats& stats() const { return stats_; }

    // Called by the dispatcher for every broadphase pair with a trigger side.
    void testTriggerPair(const btBroadphasePair& pair);

private:
    Body* find(BodyId id) const;
    BodyId nextId() { return ++lastId_; }

    // Bodies (BulletWorld.cpp)
    void makeObject(Body& body, const btTransform& transform);
    void applyMotion(Body& body);
    void attachMotionState(Body& body);
    void addToWorld(Body& body);
    void removeFromWorld(Body& body);
    void forgetPairs(BodyId id);
    btTransform objectTransform(const Body& body, const btVector3& position, const btQuaternion& rotation) const;
    void teleport(Body& body, const btTransform& transform);

    // Reports (BulletContacts.cpp)
    void testStaticTriggers();
    bool testTriggerOverlap(btCollisionObject* a, btCollisionObject* b);
    void reportTriggers(std::vector<ContactEvent>& out);
    void reportCollisions(std::vector<ContactEvent>& out);
    void collectManifoldTouches(std::vector<ContactEvent>& touching) const;
    void collectCharacterTouches(std::vector<ContactEvent>& touching);

    // Character mover (BulletCharacter.cpp)
    struct Sweep;
    struct Move;
    Sweep sweep(const Body& body, const btVector3& from, const btVector3& to) const;
    Move tryMove(const Body& body, const btVector3& start, const btVector3& displacement, float stepUp,
                 float snap) const;
    void moveUp(const Body& body, Move& move, float distance, float jump) const;
    // The slide loop of the sideways and downward parts: sweeps along `motion`, and at each hit
    // lets `atHit(hit, along)` say whether the part ends there or slides on along `along`.
    template <class AtHit> void slide(const Body& body, Move& move, btVector3 motion, AtHit&& atHit) const;
    void moveSide(const Body& body, Move& move, btVector3 motion, float climbable) const;
    void moveDown(const Body& body, Move& move, float distance, float climbable) const;
    void snapDown(const Body& body, Move& move, float distance) const;
    bool probeGround(const Body& body, Move& move) const;
    btVector3 surfaceNormal(const Sweep& hit, const btVector3& center) const;
    bool walkable(const MoverState& c, const btVector3& normal) const;
    btVector3 depenetrate(const Body& body, btVector3 position) const;
    void placeCharacter(Body& body, const btVector3& position);
    void settleCharacter(Body& body);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    // Static triggers live in a collision world of their own: nothing in it moves, so it costs
    // nothing per step however many there are, and the few moving bodies look them up in its
    // broadphase. In the dynamics world every object costs a little at every step.
    std::unique_ptr<btCollisionDispatcher> triggerDispatcher_;
    std::unique_ptr<btBroadphaseInterface> triggerBroadphase_;
    std::unique_ptr<btCollisionWorld> triggerWorld_;
    std::vector<Body*> movers_; // enabled bodies that are not static, characters included

    std::unordered_map<BodyId, std::unique_ptr<Body>> bodies_;
    BodyId lastId_ = kNoBody;
    std::vector<BodyId> characters_; // in creation order

    std::vector<PairKey> triggerNow_;    // overlapping trigger pairs found during this step
    std::vector<PairKey> triggerPairs_;  // sorted: overlapping at the last step
    std::vector<PairKey> touchingPairs_; // sorted: solid pairs touching at the last step
    BulletStepStats stats_;
};

} // namespace gk
