// Sphere overlap, sphere sweeps, ray and line casts of the Bullet world.

#include "PhysicsScene.h"

namespace gk::test {
namespace {

// Keeps the hits' order and drops all but the ids, so one comparison checks both which bodies were
// hit and in what sequence.
std::vector<BodyId> bodiesOf(const std::vector<RayHit>& hits) {
    std::vector<BodyId> ids;
    for (const RayHit& h : hits) ids.push_back(h.body);
    return ids;
}

// Bit n admits layer n, so all bits set filters nothing, while ~(1u << 5) leaves out layer 5
// alone.
constexpr unsigned kAll = ~0u;

// Three solid boxes on the +x axis, created out of order, and a trigger between the first two.
struct Row : PhysicsScene {
    // Sizes are full widths, so along x the boxes span 8.5 to 9.5, 2.5 to 3.5 and 5.5 to 6.5, and
    // the trigger 4 to 5. Members initialise in declaration order, after the base has made the
    // world, so `far` is created first. Reordering these lines changes what the overlap test
    // expects.
    BodyId far = box({9, 0, 0}, {1, 1, 1}, Motion::Static, false, 0);
    BodyId near = box({3, 0, 0}, {1, 1, 1}, Motion::Static, false, 0);
    BodyId middle = box({6, 0, 0}, {1, 1, 1}, Motion::Static, false, 5);
    BodyId volume = box({4.5f, 0, 0}, {1, 1, 1}, Motion::Static, true, 0);
};

TEST(BulletQueries, SphereCastAllReturnsEveryHitNearestFirst) {
    Row s;
    const std::vector<RayHit> hits = s.world->sphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 20, kAll, false);
    ASSERT_EQ(bodiesOf(hits), (std::vector<BodyId>{s.near, s.middle, s.far}));
    // Distance is the travel of the sphere's centre: the face at 2.5 less the radius 0.25 gives
    // 2.25. The contact point lies on the face itself, at 2.5.
    EXPECT_NEAR(hits[0].distance, 2.25f, 2e-3f);
    EXPECT_NEAR(hits[1].distance, 5.25f, 2e-3f);
    EXPECT_NEAR(hits[2].distance, 8.25f, 2e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 2e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
}

TEST(BulletQueries, SphereCastAllHonoursTriggersLayersAndDistance) {
    Row s;
    EXPECT_EQ(bodiesOf(s.world->sphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 20, kAll, true)),
              (std::vector<BodyId>{s.near, s.volume, s.middle, s.far}));
    EXPECT_EQ(bodiesOf(s.world->sphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 20, ~(1u << 5), false)),
              (std::vector<BodyId>{s.near, s.far}));
    // A reach of 5.5 takes in the middle box, met at 5.25, but not the far one, met at 8.25.
    EXPECT_EQ(bodiesOf(s.world->sphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 5.5f, kAll, false)),
              (std::vector<BodyId>{s.near, s.middle}));
    EXPECT_TRUE(s.world->sphereCastAll({0, 0, 0}, 0.25f, {-1, 0, 0}, 20, kAll, true).empty());
}

TEST(BulletQueries, SphereCastAllCountsWhatItStartsInsideAtDistanceZero) {
    Row s;
    // The centre starts inside the near box, which must still be reported, first and with a
    // distance of exactly zero.
    const std::vector<RayHit> hits = s.world->sphereCastAll({3, 0, 0}, 0.25f, {1, 0, 0}, 20, kAll, false);
    ASSERT_EQ(bodiesOf(hits), (std::vector<BodyId>{s.near, s.middle, s.far}));
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST(BulletQueries, SweepsSeeSlopesAndMeshes) {
    PhysicsScene s;
    const BodyId ground = s.meshSquare();
    // The path comes down on the diagonal x = z that the two triangles share, yet the mesh must
    // give one hit, not one for each triangle. The centre falls from y = 3 to 0.5, the radius,
    // hence 2.5.
    const std::vector<RayHit> hits = s.world->sphereCastAll({1, 3, 1}, 0.5f, {0, -1, 0}, 10, kAll, false);
    ASSERT_EQ(bodiesOf(hits), std::vector<BodyId>{ground});
    EXPECT_NEAR(hits[0].distance, 2.5f, 2e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
}

TEST(BulletQueries, RaycastReturnsTheNearestHit) {
    Row s;
    RayHit hit;
    // The direction has length 2, but the distance must still come out as 2.5 world units, not as
    // a multiple of the direction.
    ASSERT_TRUE(s.world->raycast({0, 0, 0}, {2, 0, 0}, 100, kAll, false, hit));
    EXPECT_EQ(hit.body, s.near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // Starting at 3.7, past the near box and short of the trigger, the same ray meets the trigger,
    // the middle box or the far box as the flag and the mask change.
    ASSERT_TRUE(s.world->raycast({3.7f, 0, 0}, {1, 0, 0}, 100, kAll, true, hit));
    EXPECT_EQ(hit.body, s.volume);
    ASSERT_TRUE(s.world->raycast({3.7f, 0, 0}, {1, 0, 0}, 100, kAll, false, hit));
    EXPECT_EQ(hit.body, s.middle);
    ASSERT_TRUE(s.world->raycast({3.7f, 0, 0}, {1, 0, 0}, 100, ~(1u << 5), false, hit));
    EXPECT_EQ(hit.body, s.far);
    EXPECT_FALSE(s.world->raycast({0, 0, 0}, {1, 0, 0}, 2.4f, kAll, false, hit));
    // A zero direction counts as a miss.
    EXPECT_FALSE(s.world->raycast({0, 0, 0}, {0, 0, 0}, 100, kAll, false, hit));
}

TEST(BulletQueries, LinecastStopsAtTheEndPoint) {
    Row s;
    RayHit hit;
    EXPECT_FALSE(s.world->linecast({0, 0, 0}, {2.4f, 0, 0}, kAll, false, hit));
    ASSERT_TRUE(s.world->linecast({0, 0, 0}, {2.6f, 0, 0}, kAll, false, hit));
    EXPECT_EQ(hit.body, s.near);
    // Run backwards, the line meets the far box first, on its face at 9.5, which is 2.5 from the
    // start at 12.
    ASSERT_TRUE(s.world->linecast({12, 0, 0}, {0, 0, 0}, kAll, false, hit));
    EXPECT_EQ(hit.body, s.far);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST(BulletQueries, OverlapSphereFindsWhatItTouches) {
    Row s;
    // The sphere spans 3.3 to 4.3 on x, so it touches the near box and, when triggers count, the
    // volume that begins at 4.
    EXPECT_EQ(s.world->overlapSphere({3.8f, 0, 0}, 0.5f, kAll, false), std::vector<BodyId>{s.near});
    EXPECT_EQ(s.world->overlapSphere({3.8f, 0, 0}, 0.5f, kAll, true), (std::vector<BodyId>{s.near, s.volume}));
    // The span 2.7 to 9.3 reaches all the boxes, and the mask removes the middle one. The expected
    // order is that of creation, far before near, not that of distance.
    EXPECT_EQ(s.world->overlapSphere({6, 0, 0}, 3.3f, ~(1u << 5), false), (std::vector<BodyId>{s.far, s.near}));
    EXPECT_TRUE(s.world->overlapSphere({0, 0, 0}, 2.4f, kAll, true).empty());
}

TEST(BulletQueries, DisabledBodiesAreInvisibleToQueries) {
    Row s;
    s.world->setEnabled(s.near, false);
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0, 0, 0}, {1, 0, 0}, 100, kAll, false, hit));
    EXPECT_EQ(hit.body, s.middle);
    EXPECT_TRUE(s.world->overlapSphere({3, 0, 0}, 0.5f, kAll, false).empty());
    // Enabling the body again must bring it back under the same id.
    s.world->setEnabled(s.near, true);
    ASSERT_TRUE(s.world->raycast({0, 0, 0}, {1, 0, 0}, 100, kAll, false, hit));
    EXPECT_EQ(hit.body, s.near);
}

} // namespace
} // namespace gk::test
