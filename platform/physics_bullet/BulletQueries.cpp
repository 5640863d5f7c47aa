// Scene queries: sphere overlap, sphere sweep with every hit, ray and line casts.

#include "platform/physics_bullet/BulletWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace gk {
namespace {

// Longest ray or sweep, metres. Longer ones are cut: Bullet's bounds and step sizes lose
// precision far beyond any level, and an infinite distance would make no bound at all.
constexpr float kMaxQueryDistance = 10000.0f;

// Decides which objects a query may report. The three callbacks below share it through
// needsCollision, so Bullet skips refused objects before any exact shape test.
struct QueryFilter {
    unsigned layerMask = ~0u;
    bool hitTriggers = false;

    // Triggers pass only on request, and the body's layer must be set in the mask: layer 3 with
    // mask 8 gives (8 >> 3) & 1 = 1. The shift relies on layers staying within 0..31, which
    // clampLayer ensures at creation.
    bool accepts(const btBroadphaseProxy* proxy) const {
        const Body* body = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body) return false;
        if (body->isTrigger && !hitTriggers) return false;
        return ((layerMask >> body->layer) & 1u) != 0;
    }
};

// Collects the body behind each penetrating contact. A body can be listed several times, once for
// each contact point, so overlapSphere removes the repeats.
struct OverlapAll final : btCollisionWorld::ContactResultCallback {
    OverlapAll(QueryFilter f, const btCollisionObject* probe) : filter(f), probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are near but not touching. Penetration has a negative
        // distance, so zero or more is no overlap.
        if (point.getDistance() >= 0) return 0;
        // Bullet may pass the probe as either side of the pair, so the other object is found by
        // comparing with it.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (const Body* body = bodyOf(other)) ids.push_back(body->id);
        return 0;
    }
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<BodyId> ids;
};

// Keeps the nearest hit of every object the sweep meets.
struct SweepAll final : btCollisionWorld::ConvexResultCallback {
    explicit SweepAll(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        const Body* body = bodyOf(r.m_hitCollisionObject);
        if (!body) return m_closestHitFraction;
        btVector3 normal = r.m_hitNormalLocal;
        // A normal given in the object's own space is turned into world space; as a direction it
        // needs the rotation only.
        if (!worldNormal) normal = r.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        // One body can report several hits, for example from different triangles of a mesh. The
        // first creates the entry, and later ones replace it only with a smaller fraction.
        auto [it, fresh] = hits.try_emplace(body->id, Hit{r.m_hitFraction, r.m_hitPointLocal, normal});
        if (!fresh && r.m_hitFraction < it->second.fraction) {
            it->second = Hit{r.m_hitFraction, r.m_hitPointLocal, normal};
        }
        return m_closestHitFraction; // stays 1: every object is wanted, not only the nearest
    }
    struct Hit {
        btScalar fraction;
        btVector3 point;
        btVector3 normal;
    };
    QueryFilter filter;
    std::map<BodyId, Hit> hits;
};

// Adds the filter to Bullet's closest-hit callback, whose hit fraction shrinks with each nearer
// hit, so farther objects drop out.
struct NearestRay final : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // The default ray test against round shapes is off by millimetres; this one is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    QueryFilter filter;
};

// Fails for a direction that is not finite or is no longer than 1e-6, because dividing by such a
// length gives no usable result. The caller must not read unit after a failure.
bool unitDirection(const glm::vec3& direction, btVector3& unit) {
    if (!isFinite(direction)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return false;
    unit = toBt(direction / length);
    return true;
}

// NaN counts as 0 and infinity becomes 10000. Negative values pass through, so callers have to
// reject them.
float queryDistance(float maxDistance) {
    if (std::isnan(maxDistance)) return 0.0f;
    return std::min(maxDistance, kMaxQueryDistance);
}

} // namespace

std::vector<BodyId> BulletWorld::overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                               bool hitTriggers) const {
    // The negated comparison also refuses a NaN radius, which a plain radius <= 0 would let
    // through.
    if (!isFinite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to a world; contactTest needs just its shape
    // and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapAll overlaps(QueryFilter{layerMask, hitTriggers}, &probe);
    world_->contactTest(&probe, overlaps);
    // The second world holds static triggers only. Moving triggers sit in the main world, where
    // the filter decides about them.
    if (hitTriggers) triggerWorld_->contactTest(&probe, overlaps);
    // unique removes only neighbouring repeats, so the sort has to come first. Callers also get
    // the ids in ascending order.
    std::sort(overlaps.ids.begin(), overlaps.ids.end());
    overlaps.ids.erase(std::unique(overlaps.ids.begin(), overlaps.ids.end()), overlaps.ids.end());
    return overlaps.ids;
}

std::vector<RayHit> BulletWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, unsigned layerMask, bool hitTriggers) const {
    btVector3 dir;
    const float distance = queryDistance(maxDistance);
    // A distance of 0 is allowed here, unlike in raycast: it reports just the bodies overlapped at
    // the start.
    if (!isFinite(origin) || !unitDirection(direction, dir) || !(radius > 0.0f) || distance < 0) { return {}; }
    // What the sphere already overlaps where it starts is hit at distance 0, facing back.
    std::vector<RayHit> hits;
    for (BodyId id : overlapSphere(origin, radius, layerMask, hitTriggers)) {
        hits.push_back(RayHit{id, origin, -toGlm(dir), 0.0f});
    }
    // Marks the end of the start overlaps. The sweep may meet the same bodies again, and only this
    // front part needs searching, because sweep.hits holds each id once.
    const std::size_t startHits = hits.size();
    if (distance > 0) {
        btSphereShape sphere(radius);
        const btVector3 from = toBt(origin);
        SweepAll sweep(QueryFilter{layerMask, hitTriggers});
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), from + dir * distance);
        world_->convexSweepTest(&sphere, start, end, sweep);
        if (hitTriggers) triggerWorld_->convexSweepTest(&sphere, start, end, sweep);
        for (const auto& [id, h] : sweep.hits) {
            const bool already = std::any_of(hits.begin(), hits.begin() + static_cast<long>(startHits),
                                             [id = id](const RayHit& r) { return r.body == id; });
            if (already) continue;
            // The fraction is relative to the distance after the cut: 0.25 of a 40 m sweep gives
            // 10 m.
            hits.push_back(RayHit{id, toGlm(h.point), toGlm(h.normal.normalized()), h.fraction * distance});
        }
    }
    // Nearest first, with equal distances ordered by body id, so the order of the list does not
    // depend on how Bullet visits the objects.
    std::sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
        return std::tie(x.distance, x.body) < std::tie(y.distance, y.body);
    });
    return hits;
}

// Finds the nearest accepted hit. hit is written only when the result is true; a NaN, zero or
// negative distance gives false.
bool BulletWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                          bool hitTriggers, RayHit& hit) const {
    btVector3 dir;
    const float distance = queryDistance(maxDistance);
    if (!isFinite(origin) || !unitDirection(direction, dir) || !(distance > 0)) return false;
    const btVector3 from = toBt(origin);
    const btVector3 to = from + dir * distance;
    NearestRay ray(from, to, QueryFilter{layerMask, hitTriggers});
    world_->rayTest(from, to, ray);
    // The same callback keeps the nearer of the two worlds' hits.
    if (hitTriggers) triggerWorld_->rayTest(from, to, ray);
    const Body* body = bodyOf(ray.m_collisionObject);
    if (!ray.hasHit() || !body) return false;
    hit = RayHit{body->id, toGlm(ray.m_hitPointWorld), toGlm(ray.m_hitNormalWorld.normalized()),
                 ray.m_closestHitFraction * distance};
    return true;
}

// Runs raycast over the segment, so hit.distance is in metres from the start point. Ends no more
// than 1e-6 apart give false, and a segment beyond 10000 m is tested only up to that length.
bool BulletWorld::linecast(const glm::vec3& from, const glm::vec3& to, unsigned layerMask, bool hitTriggers,
                           RayHit& hit) const {
    if (!isFinite(from) || !isFinite(to)) return false;
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    if (!(length > 1e-6f)) return false;
    return raycast(from, line / length, length, layerMask, hitTriggers, hit);
}

} // namespace gk
