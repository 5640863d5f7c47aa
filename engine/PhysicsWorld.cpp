/*
 * Runs the fixed physics step and turns the backend's reports about body ids into calls on
 * components. Each step pushes changed transforms to the backend, simulates, reads dynamic bodies
 * back, and then settles, records and delivers the contact reports. Two sets of trigger pairs
 * carry over between steps: those touching now, and those with a side that was disabled while they
 * touched. The queries use the same map from ids to colliders and leave out bodies that have none.
 * Without a backend no body is made and every query comes back empty, but fixedUpdate still runs.
 */
#include "engine/PhysicsWorld.h"

#include "engine/Collider.h"
#include "engine/Engine.h"

#include <algorithm>

namespace gk {

PhysicsWorld::PhysicsWorld(Engine& engine, std::unique_ptr<PhysicsBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(Collider& collider, const BodyDef& def) {
    if (!backend_) return kNoBody;
    BodyId id = backend_->createBody(def);
    // The map and the list keep plain pointers, so remove must be called before the collider is
    // destroyed. The list also fixes the order in which transforms are pushed and pulled.
    colliders_[id] = &collider;
    order_.push_back(&collider);
    return id;
}

BodyId PhysicsWorld::addCharacter(Collider& collider, const CharacterDef& def) {
    if (!backend_) return kNoBody;
    BodyId id = backend_->createCharacter(def);
    colliders_[id] = &collider;
    order_.push_back(&collider);
    return id;
}

namespace {

// Puts the smaller id first, so that reports (7, 3) and (3, 7) both become the pair (3, 7) and
// match in the sets.
PhysicsWorld::Pair pairOf(BodyId a, BodyId b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

bool isTriggerReport(ContactKind k) {
    return k == ContactKind::TriggerEnter || k == ContactKind::TriggerStay || k == ContactKind::TriggerExit;
}

} // namespace

// An unknown or already removed id is ignored. The body's pairs are dropped without an exit
// report, so the other side hears nothing of the removal.
void PhysicsWorld::remove(BodyId body) {
    if (!backend_ || body == kNoBody) return;
    auto it = colliders_.find(body);
    if (it == colliders_.end()) return;
    std::erase(order_, it->second);
    colliders_.erase(it);
    forgetPairs(body);
    backend_->destroyBody(body);
}

// The backend forgets a disabled body's pairs without an Exit, so they are kept here in away_
// instead. Enabling does nothing to them at once: the next step's settleAwayPairs compares them
// with what the backend then reports.
void PhysicsWorld::setEnabled(BodyId body, bool enabled) {
    if (!backend_ || body == kNoBody) return;
    if (!enabled) {
        // The pairs it touched wait, with no report, for both sides to be back in the world.
        for (auto it = touching_.begin(); it != touching_.end();) {
            if (it->first != body && it->second != body) {
                ++it;
                continue;
            }
            away_.insert(*it);
            it = touching_.erase(it);
        }
    }
    backend_->setEnabled(body, enabled);
}

void PhysicsWorld::forgetPairs(BodyId body) {
    auto involves = [&](const Pair& p) { return p.first == body || p.second == body; };
    std::erase_if(touching_, involves);
    std::erase_if(away_, involves);
}

Collider* PhysicsWorld::collider(BodyId body) const {
    auto it = colliders_.find(body);
    return it == colliders_.end() ? nullptr : it->second;
}

// Sends only what differs from the values last synced, scale apart from pose. An unconditional
// setPose would teleport static bodies and overwrite the simulated pose of dynamic ones at every
// push.
void PhysicsWorld::sync(Collider& c) {
    if (!backend_ || c.body_ == kNoBody) return;
    Transform& t = c.transform();
    vec3 p = t.position();
    quat r = t.rotation();
    vec3 s = t.lossyScale();
    if (s != c.syncedScale_) {
        backend_->setScale(c.body_, s);
        c.syncedScale_ = s;
    }
    if (p == c.syncedPosition_ && r == c.syncedRotation_) return;
    backend_->setPose(c.body_, p, r);
    c.syncedPosition_ = p;
    c.syncedRotation_ = r;
}

void PhysicsWorld::pushTransforms() {
    for (Collider* c : order_)
        if (c->isActiveAndEnabled()) sync(*c);
}

void PhysicsWorld::pullDynamic() {
    for (Collider* c : order_) {
        if (c->motion_ != Motion::Dynamic || !c->isActiveAndEnabled()) continue;
        vec3 p;
        quat r;
        backend_->pose(c->body_, p, r);
        c->transform().setPosition(p);
        c->transform().setRotation(r);
        // Noted as synced, so that the next push does not take the simulation's own movement for a
        // move made by the game.
        c->syncedPosition_ = p;
        c->syncedRotation_ = r;
    }
}

void PhysicsWorld::step(float dt) {
    auto fixedUpdates = [&] {
        engine_.forEachIn(engine_.hookLists().fixedUpdate,
                          [&](Component& c) { engine_.call(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
    };
    if (!backend_) {
        fixedUpdates();
        return;
    }
    // Before: fixedUpdate's queries see what the frame moved. After: the step sees what it moved.
    pushTransforms();
    fixedUpdates();
    pushTransforms();
    // The backend appends its reports, so the last step's must be cleared or they would be
    // delivered again.
    events_.clear();
    backend_->step(dt, events_);
    // The order matters from here on. Transforms are read back first, so handlers see where bodies
    // ended up. Settling adds its missed exits before delivery, so they go out with this step's
    // reports. Pairs are recorded before any handler runs, because a handler may disable a
    // collider, and setEnabled can only set aside pairs already in touching_.
    pullDynamic();
    settleAwayPairs(events_);
    recordPairs(events_);
    deliver(events_);
}

// A pair whose sides are both back: overlapping again, the backend reports a new enter; apart,
// the side moved while it was away and gets the exit it missed.
void PhysicsWorld::settleAwayPairs(std::vector<ContactEvent>& events) {
    if (away_.empty()) return;
    // The pairs overlapping in this step. Say 3 and 7 overlapped when 7 was disabled: if 7 comes
    // back elsewhere, (3, 7) is not in this set and gets a TriggerExit; if it comes back still
    // overlapping, the backend's own Enter stands and no exit is added.
    std::set<Pair> reported;
    for (const ContactEvent& e : events)
        if (e.kind == ContactKind::TriggerEnter || e.kind == ContactKind::TriggerStay)
            reported.insert(pairOf(e.a, e.b));
    for (auto it = away_.begin(); it != away_.end();) {
        Collider* a = collider(it->first);
        Collider* b = collider(it->second);
        // A side that no longer has a collider cannot be told anything, so the pair is dropped
        // without an exit.
        if (!a || !b) {
            it = away_.erase(it);
            continue;
        }
        // One side is still out of the world: the pair waits for a later step.
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) {
            ++it;
            continue;
        }
        if (!reported.count(*it)) events.push_back({ContactKind::TriggerExit, it->first, it->second});
        it = away_.erase(it);
    }
}

// Keeps touching_ in line with the trigger reports. Stay adds a pair as Enter does, which changes
// nothing when the pair is already there, and an Exit for a pair not in the set is harmless.
void PhysicsWorld::recordPairs(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        if (!isTriggerReport(e.kind)) continue;
        Collider* a = collider(e.a);
        Collider* b = collider(e.b);
        // A report about a side out of the world is dropped, and so starts no pair.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        if (e.kind == ContactKind::TriggerExit) touching_.erase(pairOf(e.a, e.b));
        else touching_.insert(pairOf(e.a, e.b));
    }
}

namespace {

// Reports go to every component of the collider's object, enabled or not, and to the object of
// the body it moves with when that is another one.
template <class F> void toObject(Collider& self, F&& f) {
    SceneObject& o = self.object();
    auto send = [&](SceneObject& target) {
        const auto& comps = target.components();
        // The object is checked before each call, so a handler that hides it keeps the report from
        // its remaining components.
        for (size_t i = 0; i < comps.size() && target.activeInHierarchy(); ++i) f(*comps[i]);
    };
    send(o);
    // A static collider moves with no body, and an object with its own body or controller has just
    // been served, so neither looks further up. Otherwise the nearest ancestor with one gets the
    // report too, and the search ends there.
    if (self.motion() == Motion::Static || o.getComponent<RigidBody>() || o.getComponent<CharacterController>()) return;
    for (SceneObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<RigidBody>() || p->getComponent<CharacterController>()) {
            send(*p);
            return;
        }
}

bool live(Collider* c) { return c && c->isActiveAndEnabled(); }

// An object counts as within itself, so two colliders on the same object are parts of one thing.
bool within(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Colliders of one object and of its children are parts of one thing (a door and its leaf, a
// body and its sensor): they never report against each other.
bool partsOfOneThing(const Collider& a, const Collider& b) {
    // Tested both ways because either may be the ancestor. Two siblings pass neither test, so they
    // do report against each other.
    return within(a.object(), b.object()) || within(b.object(), a.object());
}

} // namespace

// Calls the hooks for a's side first, then for b's, each being given the other collider. Colliders
// are looked up anew for each event, so one removed by an earlier handler comes back null and its
// reports are skipped.
void PhysicsWorld::deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        Collider* a = collider(e.a);
        Collider* b = collider(e.b);
        // Either side may have been hidden or removed by an earlier report of this step.
        if (!live(a) || !live(b) || partsOfOneThing(*a, *b)) continue;
        auto both = [&](const char* name, auto hook) {
            toObject(*a, [&](Component& c) { engine_.call(c, name, [&] { hook(c, *b, false); }); });
            // A handler on a's side may have hidden either collider; b's side is then not told.
            if (!live(a) || !live(b)) return;
            toObject(*b, [&](Component& c) { engine_.call(c, name, [&] { hook(c, *a, true); }); });
        };
        switch (e.kind) {
            case ContactKind::TriggerEnter:
                both("onTriggerEnter", [](Component& c, Collider& o, bool) { c.onTriggerEnter(o); });
                break;
            case ContactKind::TriggerStay:
                both("onTriggerStay", [](Component& c, Collider& o, bool) { c.onTriggerStay(o); });
                break;
            case ContactKind::TriggerExit:
                both("onTriggerExit", [](Component& c, Collider& o, bool) { c.onTriggerExit(o); });
                break;
            case ContactKind::CollisionEnter:
                both("onCollisionEnter", [&](Component& c, Collider& o, bool flipped) {
                    // The report's normal points from b to a, so it is turned round for b: each
                    // side gets a normal pointing from the other towards itself. For a box a
                    // resting on a floor b, the box gets (0, 1, 0) and the floor (0, -1, 0).
                    Collision col{o, e.point, flipped ? -e.normal : e.normal};
                    c.onCollisionEnter(col);
                });
                break;
        }
    }
}

Hit PhysicsWorld::toHit(const RayHit& h) const { return Hit{collider(h.body), h.point, h.normal, h.distance}; }

std::vector<Collider*> PhysicsWorld::overlapSphere(const vec3& center, float radius, unsigned layerMask,
                                                   bool hitTriggers) const {
    std::vector<Collider*> out;
    if (!backend_) return out;
    for (BodyId id : backend_->overlapSphere(center, radius, layerMask, hitTriggers))
        if (Collider* c = collider(id)) out.push_back(c);
    return out;
}

std::vector<Hit> PhysicsWorld::sphereCastAll(const vec3& origin, float radius, const vec3& direction, float maxDistance,
                                             unsigned layerMask, bool hitTriggers) const {
    std::vector<Hit> out;
    if (!backend_) return out;
    // Hits keep the backend's order; nothing is sorted here.
    for (const RayHit& h : backend_->sphereCastAll(origin, radius, direction, maxDistance, layerMask, hitTriggers))
        if (collider(h.body)) out.push_back(toHit(h));
    return out;
}

// False with no backend, no hit, or a hit on a body without a collider. In the last case `hit` has
// already been overwritten, so its contents count only when the result is true.
bool PhysicsWorld::raycast(const vec3& origin, const vec3& direction, float maxDistance, Hit& hit, unsigned layerMask,
                           bool hitTriggers) const {
    RayHit h;
    if (!backend_ || !backend_->raycast(origin, direction, maxDistance, layerMask, hitTriggers, h)) return false;
    hit = toHit(h);
    return hit.collider != nullptr;
}

// Treats `hit` and the result as raycast does.
bool PhysicsWorld::linecast(const vec3& from, const vec3& to, Hit& hit, unsigned layerMask, bool hitTriggers) const {
    RayHit h;
    if (!backend_ || !backend_->linecast(from, to, layerMask, hitTriggers, h)) return false;
    hit = toHit(h);
    return hit.collider != nullptr;
}

} // namespace gk
