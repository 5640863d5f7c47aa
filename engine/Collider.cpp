/*
 * Ties components to bodies in the physics world. A collider makes its body in awake, switched
 * off; onEnable and onDisable switch it on and off, and onDestroy removes it. RigidBody owns no
 * body: its velocity and force calls go through the object's first collider. CharacterController
 * makes a character instead of a plain body, and its move writes the resulting position back to
 * the transform.
 */
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/NavWorld.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"

namespace gk {

namespace {

// What moves a collider: its own rigid body, a body or mover above it, or nothing.
Motion motionOf(const SceneObject& o) {
    // The object's own body is looked at first, so a crate with a dynamic RigidBody stays dynamic
    // even under a CharacterController.
    if (const auto* rb = o.getComponent<RigidBody>()) return rb->isKinematic ? Motion::Kinematic : Motion::Dynamic;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<RigidBody>() || p->getComponent<CharacterController>()) return Motion::Kinematic;
    return Motion::Static;
}

} // namespace

void Collider::awake() {
    BodyDef def;
    def.shape = shape();
    def.isTrigger = isTrigger;
    def.motion = motion_ = motionOf(object());
    if (const auto* rb = object().getComponent<RigidBody>()) def.mass = rb->mass;
    def.layer = object().layer;
    def.meets = meetsMask();
    // The pose is recorded as it goes into the def, so the synced fields start out equal to what
    // the body was made with.
    def.position = syncedPosition_ = transform().position();
    def.rotation = syncedRotation_ = transform().rotation();
    def.scale = syncedScale_ = transform().lossyScale();
    // Virtual, so that a CharacterController can make its own kind of body here. It stays disabled
    // until onEnable.
    body_ = create(def);
    engine().physics().setEnabled(body_, false);
}

std::uint32_t Collider::meetsMask() const {
    if (meets.empty()) return ~0u;
    std::uint32_t mask = 0;
    for (int layer : meets) {
        // Layers 0 and 3 give 1 + 8 = 9. The range check also guards the shift, which is undefined
        // for a negative count or one of 32 and more. If every entry is left out the mask is 0,
        // which meets nothing, unlike an empty list.
        if (layer >= 0 && layer <= 31) mask |= 1u << layer;
        else log().warning(object().path() + ": meets layer " + std::to_string(layer) + ", outside 0..31; left out");
    }
    return mask;
}

BodyId Collider::create(const BodyDef& def) { return engine().physics().add(*this, def); }

void Collider::onEnable() {
    // The object may have moved while the collider was off, so the pose is synced before the body
    // takes part again.
    engine().physics().sync(*this);
    engine().physics().setEnabled(body_, true);
    // Triggers do not block and moving colliders are no fixed ground, so neither asks for a new
    // navigation mesh.
    if (!isTrigger && motion_ == Motion::Static) engine().nav().staticGeometryChanged();
}

void Collider::onDisable() {
    engine().physics().setEnabled(body_, false);
    // A wall or the rocks gone: the navigation mesh is made again at the end of the frame.
    if (!isTrigger && motion_ == Motion::Static) engine().nav().staticGeometryChanged();
}

void Collider::onDestroy() {
    engine().physics().remove(body_);
    // Cleared so that later calls, which compare with kNoBody, do not use a removed body.
    body_ = kNoBody;
}

ShapeDef BoxCollider::shape() const { return {.kind = ShapeKind::Box, .center = center, .size = size}; }

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeCollider(f);
    f.value("size", &BoxCollider::size);
}

ShapeDef SphereCollider::shape() const { return {.kind = ShapeKind::Sphere, .center = center, .radius = radius}; }

void SphereCollider::describe(Fields<SphereCollider>& f) {
    describeCollider(f);
    f.value("radius", &SphereCollider::radius);
}

ShapeDef CapsuleCollider::shape() const {
    return {.kind = ShapeKind::Capsule, .center = center, .radius = radius, .height = height, .direction = direction};
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describeCollider(f);
    f.value("radius", &CapsuleCollider::radius);
    f.value("height", &CapsuleCollider::height);
    f.value("direction", &CapsuleCollider::direction);
}

namespace {

// The backend and the body of the object's first collider, or null when there is none.
PhysicsBackend* bodyOf(const Component& c, BodyId& body) {
    auto* collider = c.object().getComponent<Collider>();
    PhysicsBackend* backend = c.engine().physics().backend();
    body = collider ? collider->body() : kNoBody;
    // The backend may be null too, so callers test this one pointer. Without a body, velocity
    // reads zero and setVelocity and addForce do nothing.
    return body != kNoBody ? backend : nullptr;
}

} // namespace

vec3 RigidBody::velocity() const {
    BodyId body;
    PhysicsBackend* b = bodyOf(*this, body);
    return b ? b->velocity(body) : vec3(0.0f);
}

void RigidBody::setVelocity(const vec3& v) {
    BodyId body;
    if (PhysicsBackend* b = bodyOf(*this, body)) b->setVelocity(body, v);
}

void RigidBody::addForce(const vec3& force) {
    BodyId body;
    if (PhysicsBackend* b = bodyOf(*this, body)) b->addForce(body, force);
}

void RigidBody::setKinematic(bool kinematic) {
    // Set before any body is touched: a collider that awakes later reads this flag through
    // motionOf.
    isKinematic = kinematic;
    const Motion motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    auto* b = engine().physics().backend();
    // Goes through all colliders on this object, not just the first. Those on child objects are
    // not touched and stay kinematic.
    for (const auto& comp : object().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->motion_ == motion) continue;
        // The collider's motion decides whether each step pulls the body's pose back to the
        // transform; without it a released body would fall in the physics world alone.
        c->motion_ = motion;
        if (b && c->body()) b->setMotion(c->body(), motion);
    }
}

void RigidBody::describe(Fields<RigidBody>& f) {
    f.value("mass", &RigidBody::mass);
    f.value("isKinematic", &RigidBody::isKinematic);
}

ShapeDef CharacterController::shape() const { return {.kind = ShapeKind::Capsule, .radius = radius, .height = height}; }

// Takes the layer, mask and position from the common def; the capsule's sizes come from the
// controller's own fields, and rotation and scale are not passed on.
BodyId CharacterController::create(const BodyDef& def) {
    CharacterDef c;
    c.radius = radius;
    c.height = height;
    c.stepOffset = stepOffset;
    c.slopeLimit = slopeLimit;
    c.layer = def.layer;
    c.meets = def.meets;
    c.position = def.position;
    return engine().physics().addCharacter(*this, c);
}

unsigned CharacterController::move(const vec3& displacement) {
    PhysicsWorld& world = engine().physics();
    PhysicsBackend* b = world.backend();
    // With no backend or body, or while inactive, the displacement is applied whole, with no
    // collision and no flags.
    if (!b || body() == kNoBody || !isActiveAndEnabled()) {
        transform().setPosition(transform().position() + displacement);
        return lastFlags_ = CollidedNone;
    }
    world.sync(*this); // a teleport since the last move counts first
    lastFlags_ = b->moveCharacter(body(), displacement);
    vec3 p;
    quat r;
    // The slide may end short of the full displacement, so the position is read back from the
    // body. The rotation is read but not used: facing stays with the transform.
    b->pose(body(), p, r);
    transform().setPosition(p);
    // Synced again because setPosition has just changed the transform by the move's own result.
    world.sync(*this);
    return lastFlags_;
}

bool CharacterController::isGrounded() const {
    PhysicsBackend* b = engine().physics().backend();
    // False, too, when there is no backend or no body to ask.
    return b && body() != kNoBody && b->isGrounded(body());
}

void CharacterController::describe(Fields<CharacterController>& f) {
    f.value("radius", &CharacterController::radius);
    f.value("height", &CharacterController::height);
    f.value("stepOffset", &CharacterController::stepOffset);
    f.value("slopeLimit", &CharacterController::slopeLimit);
}

} // namespace gk
