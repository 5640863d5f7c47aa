// The world's lifetime and its bodies: creation, removal, enabling, poses, scale and motion.

#include "platform/physics_bullet/BulletWorld.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace gk {
namespace {

constexpr float kGravity = -9.81f; // metres per second squared, along y
constexpr float kMinMass = 1e-3f;  // kilograms; lighter dynamic bodies are clamped to this
constexpr int kAllGroups = kGroupStatic | kGroupStaticTrigger | kGroupMoving | kGroupMovingTrigger | kGroupCharacter;

// The static inside the function is built on first use, so a warning sent during start-up of other
// globals still finds a valid sink. The returned reference lets setBulletWarningSink replace it.
std::function<void(std::string_view)>& warningSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

// The character test comes first, so neither the motion nor the trigger flag of a character
// changes its group. Kinematic and dynamic bodies both count as moving.
int groupOf(const Body& body) {
    if (body.character) return kGroupCharacter;
    const bool moving = body.motion != Motion::Static;
    if (body.isTrigger) return moving ? kGroupMovingTrigger : kGroupStaticTrigger;
    return moving ? kGroupMoving : kGroupStatic;
}

// Static solids meet only moving things; static triggers also meet characters. Characters skip
// static solids in the broadphase: the mover finds those itself with its sweeps.
int maskOf(int group) {
    // Bullet's default filter makes a pair only when each side's mask holds the other's group, so
    // both sides must agree. Static and character leave each other out here; a change to one case
    // usually needs its counterpart.
    switch (group) {
        case kGroupStatic: return kGroupMoving | kGroupMovingTrigger;
        case kGroupStaticTrigger: return kGroupMoving | kGroupMovingTrigger | kGroupCharacter;
        case kGroupCharacter: return kAllGroups & ~kGroupStatic;
        default: return kAllGroups;
    }
}

int clampLayer(int layer, BodyId id) {
    // QueryFilter shifts a 32-bit mask by the layer, so a value outside this range must never
    // reach a body.
    if (layer >= 0 && layer <= 31) return layer;
    warn("physics: body " + std::to_string(id) + " has layer " + std::to_string(layer) +
         ", outside 0..31; it is put on layer 0");
    return 0;
}

// Dynamic meshes would need convex decomposition; level geometry moved by script is kinematic.
Motion meshMotion(const Body& body, Motion motion) {
    // Both createBody and setMotion pass through here, so a mesh body never becomes dynamic.
    if (body.shape.kind != ShapeKind::Mesh || motion != Motion::Dynamic) return motion;
    warn("physics: body " + std::to_string(body.id) +
         " is a triangle mesh and cannot be dynamic; it moves as a kinematic body");
    return Motion::Kinematic;
}

// Clears the three flags before setting them from the body's state, so switching motion leaves
// nothing of the old one behind. Other flags are kept.
int collisionFlags(const Body& body) {
    int flags = body.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

// Continuous collision for fast dynamic bodies, sized to the shape so slow ones pay nothing.
void setContinuousCollision(btRigidBody& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    // The thinnest side sets both values. A sphere of radius 0.5 has bounds 1 m wide, so sweeping
    // starts when it moves more than 0.5 m in a step, using a sphere of radius 0.4 that fits
    // inside it.
    const btScalar smallest = extent[extent.minAxis()];
    object.setCcdMotionThreshold(0.5f * smallest);
    object.setCcdSweptSphereRadius(0.4f * smallest);
}

} // namespace

// The view may point into a temporary string, so a sink that keeps the message has to copy it.
void warn(std::string_view message) {
    if (warningSink()) {
        warningSink()(message);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

// Warns once per body, whichever value was bad first, so a script that sends NaN every frame does
// not flood the log. The result is false each time.
bool finiteOrWarn(Body& body, const glm::vec3& value, const char* what) {
    if (isFinite(value)) return true;
    if (!body.warnedNonFinite) {
        warn("physics: body " + std::to_string(body.id) + " was given a " + what +
             " that is not a number; the call is ignored");
        body.warnedNonFinite = true;
    }
    return false;
}

// An empty function brings back the output to standard error, because warn tests the sink before
// calling it.
void setBulletWarningSink(std::function<void(std::string_view)> sink) { warningSink() = std::move(sink); }

std::unique_ptr<PhysicsBackend> createBulletPhysics() { return std::make_unique<BulletWorld>(); }

BulletStepStats lastStepStats(const PhysicsBackend& backend) {
    const auto* world = dynamic_cast<const BulletWorld*>(&backend);
    return world ? world->stats() : BulletStepStats{};
}

BulletWorld::BulletWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // The worlds keep plain pointers to the configuration, dispatcher, broadphase and solver, so
    // these are created first and must live as long as the worlds do.
    dispatcher_ = makeDispatcher(config_.get(), this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, kGravity, 0));
    triggerDispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    triggerBroadphase_ = std::make_unique<btDbvtBroadphase>();
    // A plain collision world without dynamics, which holds the static triggers apart from the
    // simulated bodies. Queries that want triggers have to ask both worlds.
    triggerWorld_ =
        std::make_unique<btCollisionWorld>(triggerDispatcher_.get(), triggerBroadphase_.get(), config_.get());
    // Thousands of resting triggers must cost nothing per step: only moving objects refresh
    // their bounds, and a teleport refreshes its own.
    world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // The worlds hold plain pointers to the objects, so each body leaves its world before it is
    // freed. removeFromWorld does not touch bodies_, which keeps this loop valid.
    for (auto& [id, body] : bodies_) removeFromWorld(*body);
    bodies_.clear();
}

// Gives a mutable body even from const methods, and null for an unknown id, which the public calls
// treat as nothing to do.
Body* BulletWorld::find(BodyId id) const {
    const auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

// Builds a body in dependent steps: the id first because warnings name it, then the shape data,
// the Bullet shape, the object at its pose, and its motion, and only then the entry into a world.
// Bad scale and position values are replaced by 1 and 0, so a body is created in any case.
BodyId BulletWorld::createBody(const BodyDef& def) {
    auto body = std::make_unique<Body>();
    body->id = nextId();
    body->shape = def.shape;
    body->scale = finiteOrWarn(*body, def.scale, "scale") ? def.scale : glm::vec3(1.0f);
    body->isTrigger = def.isTrigger;
    // A mass of 0 would make Bullet treat a dynamic body as immovable.
    body->mass = std::max(def.mass, kMinMass);
    body->layer = clampLayer(def.layer, body->id);
    body->meets = def.meets;
    body->motion = meshMotion(*body, def.motion);
    // Must come before buildShape, which hands pointers into these vectors to Bullet.
    if (body->shape.kind == ShapeKind::Mesh) cleanMesh(body->shape, body->id);
    body->collisionShape = buildShape(*body);
    const glm::vec3 position = finiteOrWarn(*body, def.position, "position") ? def.position : glm::vec3(0.0f);
    makeObject(*body, objectTransform(*body, toBt(position), unitRotation(def.rotation)));
    applyMotion(*body);
    addToWorld(*body);
    const BodyId id = body->id;
    // The map stores the pointer, not the Body itself, so the address held by the object's user
    // pointer and by movers_ stays the same when the map changes.
    bodies_.emplace(id, std::move(body));
    return id;
}

void BulletWorld::makeObject(Body& body, const btTransform& transform) {
    // Starts with mass 0 and no motion state; applyMotion fills in both.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.collisionShape.get());
    info.m_startWorldTransform = transform;
    body.object = std::make_unique<btRigidBody>(info);
    body.object->setUserPointer(&body);
    body.object->setUserIndex(static_cast<int>(body.id));
}

// Sets mass, flags and motion state for the body's motion. The body must be out of the world.
void BulletWorld::applyMotion(Body& body) {
    btRigidBody& object = *body.object;
    const bool dynamic = body.motion == Motion::Dynamic;
    btVector3 inertia(0, 0, 0);
    // Only dynamic bodies need inertia. Triangle meshes cannot supply it, and meshMotion keeps
    // them from getting here.
    if (dynamic) body.collisionShape->calculateLocalInertia(body.mass, inertia);
    // Mass 0 makes Bullet set the static flag by itself, so collisionFlags has to run afterwards;
    // in the reverse order a kinematic body would end up marked static as well.
    object.setMassProps(dynamic ? body.mass : 0.0f, inertia);
    object.updateInertiaTensor();
    object.setCollisionFlags(collisionFlags(body));
    attachMotionState(body);
    // With equal poses the next step sees no movement, so a change of motion does not turn an old
    // pose difference into velocity.
    object.setInterpolationWorldTransform(object.getWorldTransform());
    if (dynamic) {
        setContinuousCollision(object);
        return;
    }
    // A falling body that becomes kinematic or static would otherwise carry its last speed along.
    const btVector3 zero(0, 0, 0);
    object.setLinearVelocity(zero);
    object.setAngularVelocity(zero);
    object.setInterpolationLinearVelocity(zero);
    object.setInterpolationAngularVelocity(zero);
}

// Characters are placed by the mover and static bodies by hand; a motion state would pull
// either back to a stale pose at each step.
void BulletWorld::attachMotionState(Body& body) {
    btRigidBody& object = *body.object;
    if (body.motion == Motion::Static || body.character) {
        object.setMotionState(nullptr);
        return;
    }
    if (!body.motionState) body.motionState = std::make_unique<btDefaultMotionState>();
    // setMotionState copies the pose out of the state into the object, so the current pose must be
    // written first or the body would jump to an old one.
    body.motionState->setWorldTransform(object.getWorldTransform());
    object.setMotionState(body.motionState.get());
}

// Expects flags and motion to be set already: the group comes from them, and Bullet gives its
// gravity only to bodies that are neither static nor kinematic when they are added. home records
// which world holds the body, for removeFromWorld.
void BulletWorld::addToWorld(Body& body) {
    const int group = groupOf(body);
    if (body.isStaticTrigger()) {
        // No mask: static triggers never pair among themselves.
        triggerWorld_->addCollisionObject(body.object.get(), group, 0);
        body.home = triggerWorld_.get();
        return;
    }
    world_->addRigidBody(body.object.get(), group, maskOf(group));
    body.home = world_.get();
    if (body.motion != Motion::Static) movers_.push_back(&body);
    if (body.motion == Motion::Kinematic) {
        // A sleeping kinematic body would not have its movement turned into velocity, so it is
        // kept awake.
        body.object->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.motion == Motion::Dynamic) {
        // A body that was kinematic has sleeping disabled, and the ordinary setter refuses to
        // leave that state, so it is forced. activate also restarts the sleep timer.
        body.object->forceActivationState(ACTIVE_TAG);
        body.object->activate(true);
    }
}

// Does nothing to a body that is in no world, as home is then null, so callers need not check
// whether it is enabled. The body itself stays in bodies_.
void BulletWorld::removeFromWorld(Body& body) {
    if (body.home == world_.get()) world_->removeRigidBody(body.object.get());
    if (body.home == triggerWorld_.get()) triggerWorld_->removeCollisionObject(body.object.get());
    body.home = nullptr;
    std::erase(movers_, &body);
}

// Drops every remembered pair of the body without reporting it.
void BulletWorld::forgetPairs(BodyId id) {
    // The body may be either half of a pair key, so both are compared. Characters keep separate
    // touch lists, which are cleaned as well so that no entry still names this id.
    auto involves = [id](PairKey k) { return pairFirst(k) == id || pairSecond(k) == id; };
    std::erase_if(triggerPairs_, involves);
    std::erase_if(touchingPairs_, involves);
    for (BodyId characterId : characters_) {
        Body* character = find(characterId);
        if (!character) continue;
        auto touches = [id](const MoveTouch& t) { return t.other == id; };
        std::erase_if(character->character->pendingTouches, touches);
        std::erase_if(character->character->touches, touches);
    }
}

// The object leaves its world while it still exists, and the map entry goes last because erasing
// it frees the body.
void BulletWorld::destroyBody(BodyId id) {
    Body* body = find(id);
    if (!body) return;
    removeFromWorld(*body);
    forgetPairs(id);
    std::erase(characters_, id);
    bodies_.erase(id);
}

// A disabled body keeps its object and stays in bodies_, so it can still be moved, scaled or
// switched; it just sits in no world. Its remembered pairs are dropped, so contacts start afresh
// when it returns.
void BulletWorld::setEnabled(BodyId id, bool enabled) {
    Body* body = find(id);
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        // Whatever moved it while it was away was a jump, not a motion to push things with.
        body->object->setInterpolationWorldTransform(body->object->getWorldTransform());
        addToWorld(*body);
        return;
    }
    removeFromWorld(*body);
    forgetPairs(id);
}

// Bullet's origin is the shape's centre, the engine's position is the pivot. With position (10, 0,
// 0), offset (0, 1, 0) and a quarter turn about z, the offset becomes (-1, 0, 0) and the object
// sits at (9, 0, 0).
btTransform BulletWorld::objectTransform(const Body& body, const btVector3& position,
                                         const btQuaternion& rotation) const {
    return btTransform(rotation, position + quatRotate(rotation, centerOffset(body)));
}

// Moves a body without giving it the velocity of the jump.
void BulletWorld::teleport(Body& body, const btTransform& transform) {
    btRigidBody& object = *body.object;
    // The three poses must agree: a differing interpolation pose would read as movement, and an
    // old motion state would put a kinematic body back. A dynamic body keeps the velocity it had
    // and is woken, so it does not hang asleep in its new place.
    object.setWorldTransform(transform);
    object.setInterpolationWorldTransform(transform);
    if (body.motionState) body.motionState->setWorldTransform(transform);
    if (body.motion == Motion::Dynamic) object.activate(true);
    refreshBounds(body);
}

void BulletWorld::setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Body* body = find(id);
    if (!body || !finiteOrWarn(*body, position, "position")) return;
    // The object of a character stays unrotated and has no centre offset; its rotation is only
    // remembered for pose to return.
    if (body->character) {
        body->rotation = rotation;
        teleport(*body, btTransform(btQuaternion::getIdentity(), toBt(position)));
        settleCharacter(*body);
        return;
    }
    const btTransform transform = objectTransform(*body, toBt(position), unitRotation(rotation));
    if (body->motion != Motion::Kinematic) {
        teleport(*body, transform);
        return;
    }
    // A kinematic body keeps its last step's pose as the interpolation pose, so the next step
    // gives it the velocity of this move and it pushes what it meets.
    body->motionState->setWorldTransform(transform);
    // Bullet reads the motion state at the next step, while pose and the queries read the object,
    // so both get the new pose. A move of 0.1 m before a step of 0.02 s gives 5 m/s.
    body->object->setWorldTransform(transform);
    refreshBounds(*body);
}

// The inverse of objectTransform: subtracting the rotated offset leads back to the pivot. An
// unknown id leaves both outputs untouched.
void BulletWorld::pose(BodyId id, glm::vec3& position, glm::quat& rotation) const {
    const Body* body = find(id);
    if (!body) return;
    const btTransform& transform = body->object->getWorldTransform();
    if (body->character) {
        position = toGlm(transform.getOrigin());
        rotation = body->rotation;
        return;
    }
    const btQuaternion q = transform.getRotation();
    position = toGlm(transform.getOrigin() - quatRotate(q, centerOffset(*body)));
    rotation = toGlm(q);
}

void BulletWorld::setScale(BodyId id, const glm::vec3& scale) {
    Body* body = find(id);
    if (!body || body->character || !finiteOrWarn(*body, scale, "scale")) return;
    if (body->scale == scale) return;
    glm::vec3 position;
    glm::quat rotation;
    // Must be read before the scale changes, since centerOffset uses it. With centre (0, 1, 0) and
    // a scale going from 1 to 2, the object rises by 1 m while the pivot stays in place.
    pose(id, position, rotation);
    // Out of the world and back, so no cached collision algorithm outlives the old shape.
    removeFromWorld(*body);
    body->scale = scale;
    std::unique_ptr<btCollisionShape> shape = buildShape(*body);
    // The object is pointed at the new shape before the move below frees the old one.
    body->object->setCollisionShape(shape.get());
    body->collisionShape = std::move(shape);
    const btVector3 velocity = body->object->getLinearVelocity();
    applyMotion(*body);
    if (body->motion == Motion::Dynamic) body->object->setLinearVelocity(velocity);
    teleport(*body, objectTransform(*body, toBt(position), toBt(rotation)));
    // A disabled body stays out and enters with the new shape when it is enabled. Remembered pairs
    // are kept, unlike in setEnabled.
    if (body->enabled) addToWorld(*body);
}

void BulletWorld::setMotion(BodyId id, Motion motion) {
    Body* body = find(id);
    if (!body || body->character) return;
    motion = meshMotion(*body, motion);
    if (body->motion == motion) return;
    // Motion decides the group and even the world, as a static trigger that starts to move goes
    // from the trigger world to the main one, so the body is taken out and added again.
    removeFromWorld(*body);
    body->motion = motion;
    applyMotion(*body);
    if (body->enabled) addToWorld(*body);
}

void BulletWorld::setVelocity(BodyId id, const glm::vec3& velocity) {
    Body* body = find(id);
    if (!body || body->motion != Motion::Dynamic || !finiteOrWarn(*body, velocity, "velocity")) return;
    body->object->setLinearVelocity(toBt(velocity));
    // Bullet does not move sleeping bodies, so a new velocity needs a wake-up to take effect.
    body->object->activate(true);
}

// For a kinematic body this is the speed Bullet derived from its last moves, not a value that was
// set.
glm::vec3 BulletWorld::velocity(BodyId id) const {
    const Body* body = find(id);
    if (!body || body->motion == Motion::Static) return glm::vec3(0.0f);
    return toGlm(body->object->getLinearVelocity());
}

void BulletWorld::addForce(BodyId id, const glm::vec3& force) {
    Body* body = find(id);
    if (!body || body->motion != Motion::Dynamic || !finiteOrWarn(*body, force, "force")) return;
    // The force lasts until Bullet clears it at the end of the simulation step, so a steady push
    // needs a call for each one. 10 N on 2 kg over 0.02 s adds 0.1 m/s.
    body->object->applyCentralForce(toBt(force));
    body->object->activate(true);
}

} // namespace gk
