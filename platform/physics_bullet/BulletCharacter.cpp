// The character mover: an upright capsule moved by collide-and-slide over convex sweeps.
//
// A move runs in three parts: up by the step offset (when grounded and walking), across with
// sliding, then down by what it rose plus the move's own fall. The sweeps use the capsule grown
// by the skin width, so the real capsule always stays a skin away from what it slides along and
// a sweep never starts inside a surface it merely touches. A stepped move that ends on ground
// too steep to stand on and higher than it started is redone without the step, which is what
// keeps the character from walking up steep slopes.

#include "platform/physics_bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gk {
namespace {

constexpr int kMaxSlides = 4;                // sweeps per part of a move
constexpr btScalar kMinMove = 1e-5f;         // metres; shorter motions are dropped
constexpr btScalar kClimbTolerance = 1e-3f;  // metres of height a rejected climb may keep
constexpr btScalar kProbeReach = 0.02f;      // metres below the capsule the ground probe looks
constexpr btScalar kPenetrationSlop = 1e-3f; // metres of overlap left alone
constexpr int kMaxPushes = 4;                // depenetration passes per move
constexpr btScalar kNormalNudge = 0.01f;     // metres past a contact where the surface is read
constexpr btScalar kNormalReach = 0.05f;     // metres above and below it the reading ray spans
constexpr btScalar kCeilingY = -0.5f;        // normals pointing further down are ceilings

// Sweeps of a character see solid bodies other than itself.
struct SolidSweep final : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = bodyOf(object);
        return object != self && object->hasContactResponse() && body && meet(*body, *bodyOf(self));
    }
    // A surface the motion leaves or runs along is no hit: a capsule touching the rounded edge
    // of a box, slid along it, would otherwise meet the same edge at fraction 0 at every slide
    // and stand still.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(direction) > -kTangent) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    static constexpr btScalar kTangent = 1e-3f; // cosine below which a motion counts as along a surface
    const btCollisionObject* self;
    btVector3 direction;
};

// Deepest overlap of the grown capsule with static and kinematic solids. Dynamic bodies are
// left out: the capsule in the world pushes them, and pushing back would fight the solver.
struct DeepestOverlap final : btCollisionWorld::ContactResultCallback {
    DeepestOverlap(const btCollisionObject* probe, const btCollisionObject* self) : probe(probe), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = bodyOf(object);
        return object != self && object->hasContactResponse() && body && body->motion != Motion::Dynamic &&
               meet(*body, *bodyOf(self));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (-point.getDistance() <= depth) return 0;
        depth = -point.getDistance();
        // The normal points from the second object to the first.
        push = w0->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0;
    }
    const btCollisionObject* probe;
    const btCollisionObject* self;
    btScalar depth = 0;
    btVector3 push{0, 0, 0};
};

struct ObjectRay final : btCollisionWorld::ClosestRayResultCallback {
    ObjectRay(const btVector3& from, const btVector3& to, const btCollisionObject* target)
        : ClosestRayResultCallback(from, to), target(target) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject == target; }
    const btCollisionObject* target;
};

btVector3 horizontal(const btVector3& v) { return {v.x(), 0, v.z()}; }

// Removes the part of `motion` going into the plane; in a crease of two planes, keeps only the
// part along the crease.
btVector3 clip(btVector3 motion, const btVector3& normal, const btVector3* previous) {
    const btScalar into = motion.dot(normal);
    if (into < 0) motion -= normal * into;
    if (!previous || motion.dot(*previous) >= -kMinMove) return motion;
    btVector3 crease = previous->cross(normal);
    if (crease.length2() < 1e-8f) return btVector3(0, 0, 0);
    crease.normalize();
    return crease * motion.dot(crease);
}

CharacterDef clampCharacter(const CharacterDef& in) {
    CharacterDef d = in;
    auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    d.radius = std::max(finite(d.radius, 0.4f), 0.01f);
    d.height = std::max(finite(d.height, 1.8f), 2.0f * d.radius);
    d.skinWidth = std::clamp(finite(d.skinWidth, 0.02f), 0.001f, 0.5f * d.radius);
    d.stepOffset = std::clamp(finite(d.stepOffset, 0.35f), 0.0f, d.height);
    d.slopeLimit = std::clamp(finite(d.slopeLimit, 45.0f), 0.0f, 90.0f);
    d.position = isFinite(d.position) ? d.position : glm::vec3(0.0f);
    return d;
}

bool sameCharacter(const CharacterDef& a, const CharacterDef& b) {
    return a.radius == b.radius && a.height == b.height && a.skinWidth == b.skinWidth && a.stepOffset == b.stepOffset &&
           a.slopeLimit == b.slopeLimit && a.position == b.position;
}

} // namespace

struct BulletWorld::Sweep {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0}; // from the obstacle towards the character
    const btCollisionObject* object = nullptr;
};

struct BulletWorld::Move {
    btVector3 position{0, 0, 0};
    unsigned flags = CollidedNone;
    bool grounded = false;
    std::vector<MoveTouch> touches;

    void touch(const Sweep& s) { touches.push_back(MoveTouch{bodyOf(s.object)->id, s.point, s.normal}); }
};

BodyId BulletWorld::createCharacter(const CharacterDef& def) {
    auto body = std::make_unique<Body>();
    body->id = nextId();
    const CharacterDef d = clampCharacter(def);
    if (!sameCharacter(d, def)) {
        warn("physics: character " + std::to_string(body->id) + " has sizes out of range; they are clamped");
    }
    body->layer = (d.layer >= 0 && d.layer <= 31) ? d.layer : 0;
    body->meets = d.meets;
    body->motion = Motion::Kinematic;
    body->shape.kind = ShapeKind::Capsule;
    body->shape.radius = d.radius;
    body->shape.height = d.height;
    body->character = std::make_unique<MoverState>();
    body->character->def = d;
    const btScalar cylinder = d.height - 2.0f * d.radius;
    body->character->sweepShape = std::make_unique<btCapsuleShape>(d.radius + d.skinWidth, cylinder);
    body->collisionShape = std::make_unique<btCapsuleShape>(d.radius, cylinder);
    makeObject(*body, btTransform(btQuaternion::getIdentity(), toBt(d.position)));
    applyMotion(*body);
    addToWorld(*body);
    Body& ref = *body;
    bodies_.emplace(ref.id, std::move(body));
    characters_.push_back(ref.id);
    settleCharacter(ref);
    return ref.id;
}

bool BulletWorld::isGrounded(BodyId id) const {
    const Body* body = find(id);
    return body && body->character && body->character->grounded;
}

// Reads whether the character stands on something, without moving it.
void BulletWorld::settleCharacter(Body& body) {
    Move move;
    move.position = body.object->getWorldTransform().getOrigin();
    MoverState& c = *body.character;
    c.grounded = body.enabled && probeGround(body, move);
}

void BulletWorld::placeCharacter(Body& body, const btVector3& position) {
    body.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    refreshBounds(body);
}

unsigned BulletWorld::moveCharacter(BodyId id, const glm::vec3& displacement) {
    Body* body = find(id);
    if (!body || !body->character || !body->enabled) return CollidedNone;
    if (!finiteOrWarn(*body, displacement, "displacement")) return CollidedNone;
    MoverState& c = *body->character;
    const btVector3 start = depenetrate(*body, body->object->getWorldTransform().getOrigin());
    const btVector3 d = toBt(displacement);
    const bool walking = horizontal(d).length2() > kMinMove * kMinMove;
    const float stepUp = c.grounded && walking ? c.def.stepOffset : 0.0f;
    // Walking down stairs or over the edge of a low step keeps a grounded character on the
    // ground instead of letting it fall a little at every frame.
    const float snap = c.grounded && d.y() <= 0 ? c.def.stepOffset : 0.0f;
    Move move = tryMove(*body, start, d, stepUp, snap);
    const bool climbedSteep =
        !move.grounded && move.position.y() > start.y() + std::max<btScalar>(d.y(), 0) + kClimbTolerance;
    if (stepUp > 0 && climbedSteep) move = tryMove(*body, start, d, 0.0f, snap);
    if (!move.grounded && d.y() <= 0) move.grounded = probeGround(*body, move);
    c.grounded = move.grounded;
    for (const MoveTouch& t : move.touches) {
        auto same = [&t](const MoveTouch& p) { return p.other == t.other; };
        if (std::none_of(c.pendingTouches.begin(), c.pendingTouches.end(), same)) { c.pendingTouches.push_back(t); }
    }
    c.movedSinceStep = true;
    placeCharacter(*body, move.position);
    return move.flags;
}

BulletWorld::Move BulletWorld::tryMove(const Body& body, const btVector3& start, const btVector3& displacement,
                                       float stepUp, float snap) const {
    const MoverState& c = *body.character;
    Move move;
    move.position = start;
    const btScalar jump = std::max<btScalar>(displacement.y(), 0);
    const btScalar fall = std::max<btScalar>(-displacement.y(), 0);
    moveUp(body, move, stepUp + jump, jump);
    const btScalar stepped = std::max<btScalar>(move.position.y() - start.y() - jump, 0);
    // Contacts up to the step offset above the ground the move started on can be stood on.
    const btScalar climbable = start.y() - 0.5f * c.def.height - c.def.skinWidth + c.def.stepOffset + kClimbTolerance;
    moveSide(body, move, horizontal(displacement), climbable);
    moveDown(body, move, stepped + fall, climbable);
    if (!move.grounded && snap > 0) snapDown(body, move, snap);
    return move;
}

BulletWorld::Sweep BulletWorld::sweep(const Body& body, const btVector3& from, const btVector3& to) const {
    if ((to - from).length2() < kMinMove * kMinMove) return {};
    SolidSweep result(from, to, body.object.get());
    world_->convexSweepTest(body.character->sweepShape.get(), btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), result);
    if (!result.hasHit() || !result.m_hitCollisionObject) return {};
    return Sweep{true, result.m_closestHitFraction, result.m_hitPointWorld, result.m_hitNormalWorld.normalized(),
                 result.m_hitCollisionObject};
}

void BulletWorld::moveUp(const Body& body, Move& move, float distance, float jump) const {
    if (distance <= 0) return;
    const btVector3 target = move.position + btVector3(0, distance, 0);
    const Sweep hit = sweep(body, move.position, target);
    if (!hit.hit) {
        move.position = target;
        return;
    }
    move.position.setInterpolate3(move.position, target, hit.fraction);
    // Only a blocked jump is a ceiling hit; a step probe meeting a low ceiling is not.
    if (hit.fraction * distance < jump - kMinMove) {
        move.flags |= CollidedAbove;
        move.touch(hit);
    }
}

namespace {

// What a slide does at a hit.
enum class Slide { Stop, On };

} // namespace

template <class AtHit> void BulletWorld::slide(const Body& body, Move& move, btVector3 motion, AtHit&& atHit) const {
    btVector3 previous;
    bool hasPrevious = false;
    for (int i = 0; i < kMaxSlides && motion.length2() > kMinMove * kMinMove; ++i) {
        const Sweep hit = sweep(body, move.position, move.position + motion);
        if (!hit.hit) {
            move.position += motion;
            return;
        }
        move.position += motion * hit.fraction;
        move.touch(hit);
        btVector3 along = hit.normal;
        if (atHit(hit, along) == Slide::Stop) return;
        motion = clip(motion * (1 - hit.fraction), along, hasPrevious ? &previous : nullptr);
        previous = along;
        hasPrevious = true;
    }
}

void BulletWorld::moveSide(const Body& body, Move& move, btVector3 motion, float climbable) const {
    const MoverState& c = *body.character;
    slide(body, move, motion, [&](const Sweep& hit, btVector3& along) {
        if (walkable(c, hit.normal) && hit.point.y() <= climbable) {
            move.flags |= CollidedBelow; // a ramp low enough to walk up
            return Slide::On;
        }
        // Too steep or too high: a wall, slid along without gaining or losing height.
        move.flags |= hit.normal.y() < kCeilingY ? CollidedAbove : CollidedSides;
        const btVector3 flat = horizontal(hit.normal);
        if (flat.length2() > 1e-8f) along = flat.normalized();
        return Slide::On;
    });
}

void BulletWorld::moveDown(const Body& body, Move& move, float distance, float climbable) const {
    if (distance <= 0) return;
    const MoverState& c = *body.character;
    slide(body, move, btVector3(0, -distance, 0), [&](const Sweep& hit, btVector3&) {
        // An edge higher than a step is no ground, however flat its top.
        if (walkable(c, surfaceNormal(hit, move.position)) && hit.point.y() <= climbable) {
            move.grounded = true;
            move.flags |= CollidedBelow;
            return Slide::Stop;
        }
        // Too steep to stand on, or too high: slide down along it.
        move.flags |= CollidedSides;
        return Slide::On;
    });
}

void BulletWorld::snapDown(const Body& body, Move& move, float distance) const {
    const btVector3 target = move.position - btVector3(0, distance, 0);
    const Sweep hit = sweep(body, move.position, target);
    if (!hit.hit) return;
    const btVector3 at = move.position.lerp(target, hit.fraction);
    const btVector3 surface = surfaceNormal(hit, at);
    if (!walkable(*body.character, surface)) return;
    move.position = at;
    move.touch(hit);
    move.grounded = true;
    move.flags |= CollidedBelow;
}

bool BulletWorld::probeGround(const Body& body, Move& move) const {
    const Sweep hit = sweep(body, move.position, move.position - btVector3(0, kProbeReach, 0));
    if (!hit.hit) return false;
    const btVector3 surface = surfaceNormal(hit, move.position);
    if (!walkable(*body.character, surface)) return false;
    move.touch(hit);
    return true;
}

// The normal of the surface under a contact. A capsule resting on an edge gets the edge's
// rounded normal, which says nothing about the ground; a short ray just past the contact reads
// the face itself, so the top of a step counts as flat and a steep ramp as steep.
btVector3 BulletWorld::surfaceNormal(const Sweep& hit, const btVector3& center) const {
    btVector3 outward = horizontal(hit.point - center);
    outward = outward.length2() > 1e-8f ? outward.normalized() * kNormalNudge : btVector3(0, 0, 0);
    const btVector3 from = hit.point + outward + btVector3(0, kNormalReach, 0);
    const btVector3 to = hit.point + outward - btVector3(0, kNormalReach, 0);
    ObjectRay ray(from, to, hit.object);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit() || ray.m_closestHitFraction <= 0 || ray.m_hitNormalWorld.y() <= 0) { return hit.normal; }
    return ray.m_hitNormalWorld.normalized();
}

bool BulletWorld::walkable(const MoverState& c, const btVector3& normal) const {
    const float limit = std::cos(c.def.slopeLimit * static_cast<float>(SIMD_PI) / 180.0f);
    return normal.y() >= limit - 1e-4f;
}

// Pushes the capsule out of static and kinematic solids it was left inside, such as a door
// that closed on it.
btVector3 BulletWorld::depenetrate(const Body& body, btVector3 position) const {
    btCollisionObject probe;
    probe.setCollisionShape(body.character->sweepShape.get());
    for (int i = 0; i < kMaxPushes; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        DeepestOverlap overlap(&probe, body.object.get());
        world_->contactTest(&probe, overlap);
        if (overlap.depth <= kPenetrationSlop) break;
        position += overlap.push * overlap.depth;
    }
    return position;
}

} // namespace gk
