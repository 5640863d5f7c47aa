// The step and its reports. Trigger pairs come from a broadphase (the trigger world's, looked up
// by each moving body, and the dynamics world's pair cache) and are decided by an exact overlap
// test at the poses the step starts from, never by contact manifolds, whose points linger after
// the shapes part. Solid pairs report CollisionEnter once when they start touching.

#include "platform/physics_bullet/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace gk {
namespace {

// Solids closer than this count as touching, metres; resting contacts sit well inside it.
constexpr btScalar kTouchSlop = 0.01f;

class TriggerAwareDispatcher final : public btCollisionDispatcher {
public:
    TriggerAwareDispatcher(btCollisionConfiguration* config, BulletWorld* world)
        : btCollisionDispatcher(config), world_(world) {}
    BulletWorld* world() const { return world_; }

private:
    BulletWorld* world_;
};

bool isSolid(const btCollisionObject* object) { return object->hasContactResponse(); }

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (isSolid(a) && isSolid(b)) {
        if (!meet(*bodyOf(a), *bodyOf(b))) return;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    static_cast<TriggerAwareDispatcher&>(dispatcher).world()->testTriggerPair(pair);
}

// True once any reported point lies strictly inside both shapes.
struct OverlapTest final : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < 0) overlapping = true;
        return 0;
    }
};

struct BoundsHits final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*> found;
};

bool byKindThenIds(const ContactEvent& x, const ContactEvent& y) {
    return std::tie(x.kind, x.a, x.b) < std::tie(y.kind, y.a, y.b);
}

bool byIds(const ContactEvent& x, const ContactEvent& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); }

bool sameIds(const ContactEvent& x, const ContactEvent& y) { return x.a == y.a && x.b == y.b; }

ContactEvent triggerEvent(ContactKind kind, PairKey key) { return ContactEvent{kind, pairFirst(key), pairSecond(key)}; }

// A touch between `first` and `second`, normal given from `second` to `first`; stored with the
// smaller id as `a` and the normal flipped to match.
ContactEvent touchEvent(BodyId first, BodyId second, const btVector3& point, const btVector3& normal) {
    ContactEvent e{ContactKind::CollisionEnter, first, second, toGlm(point), toGlm(normal)};
    if (first < second) return e;
    std::swap(e.a, e.b);
    e.normal = -e.normal;
    return e;
}

const btManifoldPoint* deepestPoint(const btPersistentManifold& manifold) {
    const btManifoldPoint* deepest = nullptr;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        if (!deepest || p.getDistance() < deepest->getDistance()) deepest = &p;
    }
    return deepest;
}

} // namespace

std::unique_ptr<btCollisionDispatcher> makeDispatcher(btCollisionConfiguration* config, BulletWorld* world) {
    auto dispatcher = std::make_unique<TriggerAwareDispatcher>(config, world);
    dispatcher->setNearCallback(&nearCallback);
    return dispatcher;
}

bool BulletWorld::testTriggerOverlap(btCollisionObject* a, btCollisionObject* b) {
    if (!meet(*bodyOf(a), *bodyOf(b))) return false;
    ++stats_.triggerTests;
    OverlapTest test;
    world_->contactPairTest(a, b, test);
    if (test.overlapping) triggerNow_.push_back(pairKey(bodyOf(a)->id, bodyOf(b)->id));
    return test.overlapping;
}

// Pairs inside the dynamics world: moving triggers, and triggers against moving bodies.
void BulletWorld::testTriggerPair(const btBroadphasePair& pair) {
    ++stats_.triggerCandidates;
    const btBroadphaseProxy* p0 = pair.m_pProxy0;
    const btBroadphaseProxy* p1 = pair.m_pProxy1;
    // The cache keeps pairs a while after their bounds part; the exact bounds are cheaper.
    if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) return;
    testTriggerOverlap(static_cast<btCollisionObject*>(p0->m_clientObject),
                       static_cast<btCollisionObject*>(p1->m_clientObject));
}

// Static triggers against every moving body, looked up by the body's current bounds. Run just
// before the step's collision pass, at the same poses it sees.
void BulletWorld::testStaticTriggers() {
    BoundsHits hits;
    for (Body* mover : movers_) {
        btVector3 min, max;
        btCollisionObject* object = mover->object.get();
        object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
        hits.found.clear();
        triggerBroadphase_->aabbTest(min, max, hits);
        stats_.triggerCandidates += static_cast<int>(hits.found.size());
        for (btCollisionObject* trigger : hits.found) testTriggerOverlap(object, trigger);
    }
}

void BulletWorld::step(float dt, std::vector<ContactEvent>& out) {
    // Bullet skips a step this short and would see no pair at all: report nothing instead.
    if (!std::isfinite(dt) || dt < 1e-6f) return;
    stats_ = {};
    triggerNow_.clear();
    testStaticTriggers();
    world_->stepSimulation(dt, 0, dt);
    reportTriggers(out);
    reportCollisions(out);
}

void BulletWorld::reportTriggers(std::vector<ContactEvent>& out) {
    std::sort(triggerNow_.begin(), triggerNow_.end());
    triggerNow_.erase(std::unique(triggerNow_.begin(), triggerNow_.end()), triggerNow_.end());
    stats_.triggerPairs = static_cast<int>(triggerNow_.size());
    std::vector<ContactEvent> events;
    auto now = triggerNow_.begin();
    auto before = triggerPairs_.begin();
    while (now != triggerNow_.end() || before != triggerPairs_.end()) {
        if (before == triggerPairs_.end() || (now != triggerNow_.end() && *now < *before)) {
            events.push_back(triggerEvent(ContactKind::TriggerEnter, *now++));
        } else if (now == triggerNow_.end() || *before < *now) {
            events.push_back(triggerEvent(ContactKind::TriggerExit, *before++));
        } else {
            events.push_back(triggerEvent(ContactKind::TriggerStay, *now++));
            ++before;
        }
    }
    std::sort(events.begin(), events.end(), byKindThenIds);
    out.insert(out.end(), events.begin(), events.end());
    triggerPairs_.swap(triggerNow_);
}

void BulletWorld::collectManifoldTouches(std::vector<ContactEvent>& touching) const {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const Body* a = bodyOf(manifold->getBody0());
        const Body* b = bodyOf(manifold->getBody1());
        if (!a || !b || a->isTrigger || b->isTrigger) continue;
        const btManifoldPoint* p = deepestPoint(*manifold);
        if (!p || p->getDistance() > kTouchSlop) continue;
        const btVector3 point = (p->getPositionWorldOnA() + p->getPositionWorldOnB()) * 0.5f;
        touching.push_back(touchEvent(a->id, b->id, point, p->m_normalWorldOnB));
    }
}

// A character touches what its moves since the last step ran into; with no move in between it
// still touches what it touched before.
void BulletWorld::collectCharacterTouches(std::vector<ContactEvent>& touching) {
    for (BodyId id : characters_) {
        Body* body = find(id);
        if (!body || !body->enabled) continue;
        MoverState& c = *body->character;
        if (c.movedSinceStep) {
            c.touches.swap(c.pendingTouches);
            c.pendingTouches.clear();
            c.movedSinceStep = false;
        }
        for (const MoveTouch& t : c.touches) {
            const Body* other = find(t.other);
            if (!other || !other->enabled) continue;
            touching.push_back(touchEvent(id, t.other, t.point, t.normal));
        }
    }
}

void BulletWorld::reportCollisions(std::vector<ContactEvent>& out) {
    std::vector<ContactEvent> touching;
    collectManifoldTouches(touching);
    collectCharacterTouches(touching);
    std::stable_sort(touching.begin(), touching.end(), byIds);
    touching.erase(std::unique(touching.begin(), touching.end(), sameIds), touching.end());
    stats_.touchingPairs = static_cast<int>(touching.size());
    std::vector<PairKey> keys;
    keys.reserve(touching.size());
    for (const ContactEvent& e : touching) {
        const PairKey key = pairKey(e.a, e.b);
        keys.push_back(key);
        if (!std::binary_search(touchingPairs_.begin(), touchingPairs_.end(), key)) out.push_back(e);
    }
    touchingPairs_.swap(keys);
}

} // namespace gk
