/*
 * Tests the navigation backend from createRecastNav: baking triangle soups into a mesh, finding
 * nearest points and paths on it, and saving and loading it. Most tests assemble a level with
 * SoupBuilder, bake it through built(), which also checks that the bake succeeded, and then query
 * the result. Expected positions follow from the level's edges moved inwards by the agent radius,
 * with a tolerance for the voxel grid. A failed build or load must leave the backend not ready,
 * with queries answering false.
 */
#include "platform/nav_recast/RecastNav.h"

#include "tests/platform/nav_recast/NavTestGeometry.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>

namespace gk {
namespace {

using test::Box2;
using test::SoupBuilder;

// "40cm": a length in a case's name.
std::string centimetres(float metres) { return std::to_string(static_cast<int>(std::lround(metres * 100))) + "cm"; }

// Leaves out y, because the baked surface may lie slightly above or below the real floor.
float horizontal(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from a point to a footprint; zero inside it.
float distanceTo(const Box2& r, const glm::vec3& p) {
    // On each axis at most one of the outer terms is positive, and the zero wins between the
    // edges. For a span of 0 to 1 and p.x = 3 the terms are -3, 0 and 2, giving 2.
    const float dx = std::max({r.minX - p.x, 0.0f, p.x - r.maxX});
    const float dz = std::max({r.minZ - p.z, 0.0f, p.z - r.maxZ});
    return std::hypot(dx, dz);
}

// The least clearance between the path's straight segments and a footprint.
float pathClearance(const std::vector<glm::vec3>& corners, const Box2& r) {
    // With fewer than two corners there is no segment to sample, and this largest float is
    // returned.
    float least = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const float length = horizontal(corners[i], corners[i + 1]);
        // Samples lie roughly 2 cm apart. At least one step is taken, so two equal corners do not
        // divide by zero below; a 3 cm segment gives one step, that is, its two ends.
        const int steps = std::max(1, static_cast<int>(length / 0.02f));
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            least = std::min(least, distanceTo(r, corners[i] + (corners[i + 1] - corners[i]) * t));
        }
    }
    return least;
}

// Bakes into a new backend. The checks are EXPECTs, so a failed bake is reported but the backend
// is still returned and the calling test goes on.
std::unique_ptr<NavBackend> built(const NavGeometry& geometry, NavBuildSettings settings = {}) {
    auto nav = createRecastNav();
    std::string error;
    EXPECT_TRUE(nav->build(geometry, settings, error)) << error;
    EXPECT_TRUE(error.empty()) << error;
    return nav;
}

TEST(RecastNav, AnswersNothingBeforeABuild) {
    const auto nav = createRecastNav();
    glm::vec3 out;
    // Filled beforehand so that the last check proves a failed findPath clears its output rather
    // than leaving an old path in it.
    std::vector<glm::vec3> corners{{1, 2, 3}};
    EXPECT_FALSE(nav->ready());
    EXPECT_FALSE(nav->nearestPoint({0, 0, 0}, 100.0f, out));
    EXPECT_FALSE(nav->findPath({0, 0, 0}, {1, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
}

// A wall across the middle of a floor, open at both ends.
class RecastNavWall : public testing::TestWithParam<float> {};

TEST_P(RecastNavWall, PathGoesAroundTheWallKeepingTheAgentRadius) {
    const Box2 floor{-10, -10, 10, 10};
    // The wall leaves a 4 m gap at each end of the floor (z from 6 to 10), wide enough for both
    // radii, while the straight line from start to end runs through its middle.
    const Box2 wall{-0.25f, -6, 0.25f, 6};
    NavBuildSettings settings;
    settings.agentRadius = GetParam();
    const auto nav = built(SoupBuilder().floor(floor, 0).box(wall, 0, 3).geometry(), settings);
    const glm::vec3 start{-5, 0, 0};
    const glm::vec3 end{5, 0, 0};

    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav->findPath(start, end, corners));
    // A path around the wall needs at least one bend between its two ends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(horizontal(corners.front(), start), 0.01f);
    EXPECT_LT(horizontal(corners.back(), end), 0.01f);
    for (const glm::vec3& c : corners) {
        EXPECT_GE(distanceTo(wall, c), 0.0f);
        EXPECT_TRUE(c.x >= floor.minX && c.x <= floor.maxX && c.z >= floor.minZ && c.z <= floor.maxZ)
            << c.x << ", " << c.z;
        EXPECT_NEAR(c.y, 0.0f, 0.3f);
    }
    // Going around means passing the wall's end, no closer than the radius (less a cell).
    EXPECT_GE(pathClearance(corners, wall), settings.agentRadius - settings.cellSize);
    // The upper bound makes the path pass close by the wall's end: for a radius of 0.4 the
    // clearance must stay under 0.9 m, so a needless wide detour fails.
    EXPECT_LT(pathClearance(corners, wall), settings.agentRadius + 0.5f);
}

// Test names may hold only letters, digits and underscores, so 0.4 becomes Radius40cm instead of a
// number with a point in it.
INSTANTIATE_TEST_SUITE_P(Radii, RecastNavWall, testing::Values(0.4f, 1.0f),
                         [](const testing::TestParamInfo<float>& i) { return "Radius" + centimetres(i.param); });

// findPath returns true for a partial path too. A caller that needs to know whether the goal was
// reached must compare the last corner with it.
TEST(RecastNav, UnreachableGoalEndsAtTheNearestReachablePoint) {
    const Box2 mainland{-10, -5, 0, 5};
    const Box2 island{4, -5, 10, 5};
    const auto nav = built(SoupBuilder().floor(mainland, 0).floor(island, 0).geometry());

    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav->findPath({-5, 0, 1}, {7, 0, 1}, corners));
    // The mainland's edge, eroded by the 0.4 m radius, is the closest the agent gets.
    EXPECT_NEAR(corners.back().x, -0.4f, 0.25f);
    // Straight across the 4 m gap from the island, the nearest edge point keeps the goal's z of 1.
    EXPECT_NEAR(corners.back().z, 1.0f, 0.25f);
    for (const glm::vec3& c : corners) EXPECT_LE(c.x, 0.0f);

    // From the island the other way round.
    ASSERT_TRUE(nav->findPath({7, 0, 1}, {-5, 0, 1}, corners));
    // The island starts at x = 4, and the 0.4 m radius moves its mesh edge to 4.4.
    EXPECT_NEAR(corners.back().x, 4.4f, 0.25f);
}

// A point with no mesh near it makes the query fail, unlike a goal that lies on the mesh but
// cannot be reached, which gives a partial path.
TEST(RecastNav, NoPathWhenStartOrEndIsOffTheMesh) {
    const auto nav = built(SoupBuilder().floor({-10, -10, 10, 10}, 0).geometry());
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(nav->findPath({0, 0, 0}, {5, 0, 5}, corners));
    EXPECT_FALSE(nav->findPath({0, 0, 0}, {30, 0, 0}, corners));
    // The successful query above filled the list, so the failure must have emptied it.
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(nav->findPath({30, 0, 0}, {0, 0, 0}, corners));
    EXPECT_FALSE(nav->findPath({0, 0, 0}, {0, 6, 0}, corners)); // far above the floor
    // A coordinate that is not a number must be refused, not passed on as a position.
    EXPECT_FALSE(nav->findPath({0, 0, 0}, {NAN, 0, 0}, corners));
}

// The first corner is the snapped position, not the one asked for, so a path may start a little
// away from where the agent stands.
TEST(RecastNav, SnapsAStartJustOffTheMeshAndMayReturnASingleCorner) {
    const auto nav = built(SoupBuilder().floor({-10, -10, 10, 10}, 0).geometry());
    std::vector<glm::vec3> corners;
    // Hard by the edge, where the eroded mesh does not reach: still snapped.
    ASSERT_TRUE(nav->findPath({9.9f, 1.0f, 0}, {0, 0, 0}, corners));
    // The floor ends at 10 and the 0.4 m radius pulls the mesh back to 9.6. The start was also 1 m
    // up and comes down to the floor.
    EXPECT_NEAR(corners.front().x, 9.6f, 0.25f);
    EXPECT_NEAR(corners.front().y, 0.0f, 0.2f);

    // Equal start and end give a path of one corner, so callers must not count on a second one.
    ASSERT_TRUE(nav->findPath({2, 0, 2}, {2, 0, 2}, corners));
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_LT(horizontal(corners[0], {2, 0, 2}), 0.01f);
}

// Queries share one backend, so nothing left over from earlier searches may change a later answer.
TEST(RecastNav, RepeatedQueriesGiveTheSameAnswers) {
    const auto nav = built(test::village());
    std::vector<glm::vec3> first;
    std::vector<glm::vec3> other;
    std::vector<glm::vec3> again;
    ASSERT_TRUE(nav->findPath({-58, 0, -58}, {58, 0, 58}, first));
    for (int i = 0; i < 200; ++i) {
        const float t = static_cast<float>(i) / 200.0f;
        // As t runs from 0 to 0.995 the start's z goes from -58 to 41.5 and the goal's from 50 to
        // -49.5, so the searches cross many different parts of the village.
        ASSERT_TRUE(nav->findPath({58, 0, -58 + 100 * t}, {-58, 0, 50 - 100 * t}, other));
    }
    ASSERT_TRUE(nav->findPath({-58, 0, -58}, {58, 0, 58}, again));
    ASSERT_EQ(first.size(), again.size());
    // Compared exactly, with no tolerance: the same query on the same mesh must repeat bit for
    // bit.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]);
}

TEST(RecastNav, CrossesTheVillageBetweenTheHouses) {
    std::vector<Box2> houses;
    const auto nav = built(test::village(&houses));
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav->findPath({-58, 0, -58}, {58, 0, 58}, corners));
    EXPECT_LT(horizontal(corners.back(), {58, 0, 58}), 0.01f);
    // Half the 0.4 m agent radius, which leaves room for the rounding of the house walls to voxels
    // and the simplified mesh outline.
    for (const Box2& house : houses) EXPECT_GE(pathClearance(corners, house), 0.2f);
}

// One nearestPoint query on a 10 x 10 m floor; `radius` is in metres and measured horizontally.
struct NearestCase {
    const char* name;
    glm::vec3 point;
    float radius;
    bool found;
    glm::vec3 expected; // when found
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class RecastNavNearest : public testing::TestWithParam<NearestCase> {};

// A 10 x 10 m floor; eroded by the 0.4 m radius its mesh spans -4.6 to 4.6.
TEST_P(RecastNavNearest, FindsOnlyWithinTheRadius) {
    const NearestCase& c = GetParam();
    const auto nav = built(SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry());
    // Starts far from the floor, so a call that returned true without writing the result would
    // fail the checks below.
    glm::vec3 out{99, 99, 99};
    ASSERT_EQ(nav->nearestPoint(c.point, c.radius, out), c.found);
    if (!c.found) return;
    EXPECT_NEAR(out.x, c.expected.x, 0.1f);
    EXPECT_NEAR(out.y, c.expected.y, 0.15f);
    EXPECT_NEAR(out.z, c.expected.z, 0.1f);
    EXPECT_LE(horizontal(out, c.point), c.radius + 1e-4f);
}

// The edge cases ask from x = 5.1, which is 0.5 m from the mesh edge at 4.6: inside a radius of
// 1.0, outside one of 0.3. AboveTheFloor is found 1.2 m up with a radius of only 0.1, because
// height does not count towards the radius, yet 4 m up is too far for any answer.
INSTANTIATE_TEST_SUITE_P(Cases, RecastNavNearest,
                         testing::Values(NearestCase{"OnTheFloor", {1, 0, 1}, 0.5f, true, {1, 0, 1}},
                                         NearestCase{"AboveTheFloor", {1, 1.2f, -2}, 0.1f, true, {1, 0, -2}},
                                         NearestCase{"PastTheEdgeWithinRadius", {5.1f, 0, 0}, 1.0f, true, {4.6f, 0, 0}},
                                         NearestCase{"PastTheEdgeBeyondRadius", {5.1f, 0, 0}, 0.3f, false, {}},
                                         NearestCase{"FarAboveTheFloor", {0, 4, 0}, 0.5f, false, {}},
                                         NearestCase{"NegativeRadius", {0, 0, 0}, -1.0f, false, {}},
                                         NearestCase{"NotANumber", {NAN, 0, 0}, 1.0f, false, {}}),
                         [](const testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

// Detour searches a box; a point off a corner of the mesh can have the mesh inside the box of
// the radius yet outside its circle.
TEST(RecastNav, NearestPointUsesACircleNotABox) {
    const auto nav = built(SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry());
    // The mesh corner lies near (4.6, 4.6), so it is about 0.7 m away on each axis but about 0.99
    // m in a straight line.
    const glm::vec3 point{5.3f, 0, 5.3f};
    glm::vec3 nearest;
    ASSERT_TRUE(nav->nearestPoint(point, 5.0f, nearest));
    const float d = horizontal(nearest, point);
    // Makes sure the point really is well off the mesh; otherwise the two radii tried below would
    // show nothing.
    ASSERT_GT(d, 0.5f);
    glm::vec3 out;
    EXPECT_TRUE(nav->nearestPoint(point, d + 0.01f, out));
    EXPECT_LT(glm::distance(out, nearest), 0.01f);
    // A box reaching d - 0.01, about 0.98 m, still contains the mesh corner 0.7 m away on each
    // axis, so only a check of the true distance gives false here.
    EXPECT_FALSE(nav->nearestPoint(point, d - 0.01f, out));
}

// Ground at 0, a ramp rising 2 m at a given slope, and an upper floor. Rising 0.2 m per cell
// at most, the voxels of either slope below are within the climb: only the slope limit decides.
class RecastNavSlope : public testing::TestWithParam<std::pair<float, bool>> {};

TEST_P(RecastNavSlope, WalksUpARampOnlyWithinTheSlopeLimit) {
    const auto [degrees, walkable] = GetParam();
    // The horizontal length that gives a 2 m rise: about 2.38 m at 40 degrees and 1.68 m at 50.
    const float run = 2.0f / std::tan(glm::radians(degrees));
    const auto nav = built(
        SoupBuilder().floor({-10, -4, 0, 4}, 0).ramp(0, 0, run, 2, -4, 4).floor({run, -4, run + 10, 4}, 2).geometry());
    glm::vec3 out;
    // Asks at the middle of the ramp, 1 m up. For the steep ramp both floors start more than 0.3 m
    // away, so neither can answer in its place.
    EXPECT_EQ(nav->nearestPoint({run / 2, 1, 0}, 0.3f, out), walkable);
    std::vector<glm::vec3> corners;
    const glm::vec3 top{run + 5, 2, 0};
    // Succeeds for either slope: with the steep ramp the path is partial and ends on the lower
    // floor, so the distance to the top tells the cases apart.
    ASSERT_TRUE(nav->findPath({-5, 0, 0}, top, corners));
    EXPECT_EQ(glm::distance(corners.back(), top) < 0.2f, walkable);
}

INSTANTIATE_TEST_SUITE_P(Slopes, RecastNavSlope, testing::Values(std::pair{40.0f, true}, std::pair{50.0f, false}),
                         [](const testing::TestParamInfo<std::pair<float, bool>>& i) {
                             return "Degrees" + std::to_string(static_cast<int>(i.param.first));
                         });

// Render and collider meshes may be wound either way; a floor is a floor.
TEST(RecastNav, TakesFloorsOfEitherWinding) {
    NavGeometry flipped = SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry();
    // Swapping two corners of a triangle reverses its winding: 0, 1, 2 becomes 0, 2, 1. The
    // positions stay the same.
    for (std::size_t t = 0; t < flipped.indices.size(); t += 3)
        std::swap(flipped.indices[t + 1], flipped.indices[t + 2]);
    const auto nav = built(flipped);
    glm::vec3 out;
    // The same query and result as PastTheEdgeWithinRadius, so the flipped floor must bake to the
    // same edge.
    ASSERT_TRUE(nav->nearestPoint({5.1f, 0, 0}, 1.0f, out));
    EXPECT_NEAR(out.x, 4.6f, 0.1f);
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(nav->findPath({-4, 0, -4}, {4, 0, 4}, corners));
}

// A block of height `step` stands on the floor; `joined` tells whether an agent with this climb
// can walk up onto it.
struct StepCase {
    float step;  // m
    float climb; // m, the agent's highest step
    bool joined;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "step " << c.step << " m, climb " << c.climb << " m"; }

class RecastNavStep : public testing::TestWithParam<StepCase> {};

TEST_P(RecastNavStep, AStepHigherThanTheClimbSplitsTheMesh) {
    const StepCase c = GetParam();
    NavBuildSettings settings;
    settings.agentMaxClimb = c.climb;
    // The block covers the floor's whole width from x = 0 on, so the only way to its top is over
    // the step at x = 0.
    const auto nav =
        built(SoupBuilder().floor({-10, -4, 10, 4}, 0).box({0, -4, 10, 4}, 0, c.step).geometry(), settings);
    std::vector<glm::vec3> corners;
    const glm::vec3 up{5, c.step, 0};
    ASSERT_TRUE(nav->findPath({-5, 0, 0}, up, corners));
    if (c.joined) {
        EXPECT_LT(glm::distance(corners.back(), up), 0.2f);
    } else {
        // Without a joined mesh the partial path stops on the lower floor, in front of the block.
        EXPECT_LE(corners.back().x, 0.0f);
        EXPECT_NEAR(corners.back().y, 0.0f, 0.2f);
    }
}

// The 0.6 m step appears with both climbs, so the setting and not the step's height alone decides
// the outcome.
INSTANTIATE_TEST_SUITE_P(Steps, RecastNavStep,
                         testing::Values(StepCase{0.2f, 0.35f, true}, StepCase{0.6f, 0.35f, false},
                                         StepCase{0.6f, 0.7f, true}),
                         [](const testing::TestParamInfo<StepCase>& i) {
                             return "Step" + centimetres(i.param.step) + "Climb" + centimetres(i.param.climb);
                         });

// A slab over the whole width of a corridor, 1.4 m above the floor.
TEST(RecastNav, LowCeilingStopsOnlyTallerAgents) {
    // The slab reaches from wall to wall (z from -4 to 4), so there is no way round it: the path
    // goes beneath or stops short.
    const NavGeometry level = SoupBuilder().floor({-10, -4, 10, 4}, 0).box({-2, -4, 2, 4}, 1.4f, 1.6f).geometry();
    for (const auto& [height, passes] : {std::pair{1.8f, false}, std::pair{1.2f, true}}) {
        NavBuildSettings settings;
        settings.agentHeight = height;
        const auto nav = built(level, settings);
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(nav->findPath({-5, 0, 0}, {5, 0, 0}, corners));
        // The goal is at x = 5; a taller agent still gets a partial path, but it ends before the
        // slab.
        EXPECT_EQ(corners.back().x > 4.9f, passes) << "agent height " << height;
    }
}

// One input that build() must refuse; `errorMentions` is a piece of text its error message has to
// contain.
struct BadBuild {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    const char* errorMentions;
};

// Starts from a floor that bakes well and applies one change, so that change alone can cause the
// refusal.
NavGeometry floorWith(void (*change)(NavGeometry&)) {
    NavGeometry g = SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry();
    change(g);
    return g;
}

// Does the same for settings: the defaults with a single value altered.
NavBuildSettings settingsWith(void (*change)(NavBuildSettings&)) {
    NavBuildSettings s;
    change(s);
    return s;
}

void PrintTo(const BadBuild& c, std::ostream* os) { *os << c.name; }

class RecastNavBadBuild : public testing::TestWithParam<BadBuild> {};

// Each bad build fails with its own message and drops whatever was built before.
TEST_P(RecastNavBadBuild, FailsWithAClearErrorAndIsNotReady) {
    const BadBuild& c = GetParam();
    // The backend is ready before the bad build, so the checks afterwards show that the old mesh
    // was dropped and not just never made.
    auto nav = built(SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry());
    ASSERT_TRUE(nav->ready());
    std::string error;
    EXPECT_FALSE(nav->build(c.geometry, c.settings, error));
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    EXPECT_FALSE(nav->ready());
    glm::vec3 out;
    std::vector<glm::vec3> corners;
    EXPECT_FALSE(nav->nearestPoint({0, 0, 0}, 1.0f, out));
    EXPECT_FALSE(nav->findPath({0, 0, 0}, {1, 0, 1}, corners));
}

// A good floor for the cases where only the settings are at fault.
const NavGeometry kFloor = SoupBuilder().floor({-5, -5, 5, 5}, 0).geometry();

// Some cases sit right at a limit. The 0.6 m floor loses 0.4 m on each side to the agent radius,
// so nothing is left of it. Removing one of six indices leaves five, which is not a multiple of
// three. The floor has four vertices, numbered 0 to 3, so index 4 is the first one out of range.
// The single upright quad is valid geometry but offers no surface to stand on.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecastNavBadBuild,
    testing::Values(
        BadBuild{"Empty", {}, {}, "empty"},
        BadBuild{"OnlyAWall",
                 SoupBuilder().quad({0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}).geometry(),
                 {},
                 "nothing walkable"},
        BadBuild{
            "FloorNarrowerThanTheAgent", SoupBuilder().floor({0, 0, 0.6f, 0.6f}, 0).geometry(), {}, "nothing walkable"},
        BadBuild{"IndicesNotInThrees",
                 floorWith([](NavGeometry& g) { g.indices.pop_back(); }),
                 {},
                 "whole number of triangles"},
        BadBuild{"IndexOutOfRange",
                 floorWith([](NavGeometry& g) { g.indices[4] = 4; }),
                 {},
                 "uses vertex 4 but there are only 4"},
        BadBuild{"VertexNotANumber",
                 floorWith([](NavGeometry& g) { g.vertices[2].y = NAN; }),
                 {},
                 "vertex 2 is not a number"},
        BadBuild{"ZeroCellSize", kFloor, settingsWith([](NavBuildSettings& s) { s.cellSize = 0; }), "cell size"},
        BadBuild{"VerticalSlopeLimit", kFloor, settingsWith([](NavBuildSettings& s) { s.agentMaxSlope = 90; }),
                 "slope"},
        BadBuild{"NegativeRadius", kFloor, settingsWith([](NavBuildSettings& s) { s.agentRadius = -0.1f; }), "radius"},
        BadBuild{"AgentUnderThreeCellsTall", kFloor, settingsWith([](NavBuildSettings& s) { s.agentHeight = 0.2f; }),
                 "height"},
        BadBuild{"TooManyCells", SoupBuilder().floor({0, 0, 500, 10}, 0).geometry(), {}, "cells"}),
    [](const testing::TestParamInfo<BadBuild>& info) { return info.param.name; });

// A second build on the same backend must leave nothing of the first mesh. The new floor is 50 m
// away and 3 m up, so the two cannot be mistaken for each other.
TEST(RecastNav, RebuildReplacesTheOldMesh) {
    auto nav = built(SoupBuilder().floor({0, 0, 10, 10}, 0).geometry());
    glm::vec3 out;
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav->nearestPoint({5, 0, 5}, 0.5f, out));

    std::string error;
    ASSERT_TRUE(nav->build(SoupBuilder().floor({50, 0, 60, 10}, 3).geometry(), {}, error)) << error;
    // The very query that succeeded before the rebuild.
    EXPECT_FALSE(nav->nearestPoint({5, 0, 5}, 0.5f, out));
    EXPECT_FALSE(nav->findPath({2, 0, 2}, {8, 0, 8}, corners));
    ASSERT_TRUE(nav->nearestPoint({55, 3, 5}, 0.5f, out));
    EXPECT_NEAR(out.y, 3.0f, 0.15f);
    EXPECT_TRUE(nav->findPath({52, 3, 2}, {58, 3, 8}, corners));
}

TEST(RecastNav, SavedMeshLoadsBackAndAnswersTheSame) {
    const auto nav = built(test::village());
    // The bytes are an independent copy of the mesh; load() takes build settings beside them.
    std::vector<std::uint8_t> bytes = nav->save();
    ASSERT_GT(bytes.size(), 1000u);
    auto loaded = createRecastNav();
    std::string error;
    ASSERT_TRUE(loaded->load(bytes, {}, error)) << error;
    std::vector<glm::vec3> a, b;
    ASSERT_TRUE(nav->findPath({-58, 0, -58}, {58, 0, 58}, a));
    ASSERT_TRUE(loaded->findPath({-58, 0, -58}, {58, 0, 58}, b));
    EXPECT_EQ(a, b);
    // Saving the loaded mesh must give back identical bytes, so loading may not leave changes in
    // what is saved.
    EXPECT_EQ(loaded->save(), bytes);
    EXPECT_TRUE(createRecastNav()->save().empty()) << "nothing to save before a build";
}

// Damaged input must give false with an error text, and must also drop the mesh that was loaded
// before.
TEST(RecastNav, RefusesBytesThatAreNotAWholeMesh) {
    const std::vector<std::uint8_t> good = built(test::village())->save();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The last case is exactly as long as a good save, so its length alone cannot give it away.
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"only the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)},
        {"not a mesh", std::vector<std::uint8_t>(good.size(), 0x41)},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that there is an old mesh to drop every time.
        auto nav = built(test::village());
        std::string error;
        EXPECT_FALSE(nav->load(c.bytes, {}, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(nav->ready()) << c.what << ": the old mesh is dropped too";
    }
}

// A saved tile opened up as Detour lays it out, to forge its parts.
struct Tile {
    std::vector<std::uint8_t> bytes;
    // This and the accessors below point straight into `bytes`, so writing through them alters the
    // tile that is then loaded. The pointers hold only as long as `bytes` is not resized.
    dtMeshHeader* header() { return reinterpret_cast<dtMeshHeader*>(bytes.data()); }
    // Finds a part by adding up the sizes of those before it. The order is vertices 0, polygons 1,
    // links 2, detail meshes 3, detail vertices 4, detail triangles 5, search tree 6.
    std::uint8_t* part(int index) {
        const dtMeshHeader& h = *header();
        // Sizes come from the header at each call, so changing a count there moves every later
        // part; fetch the parts first if a forgery needs both.
        const std::size_t sizes[] = {3 * sizeof(float) * h.vertCount,       sizeof(dtPoly) * h.polyCount,
                                     sizeof(dtLink) * h.maxLinkCount,       sizeof(dtPolyDetail) * h.detailMeshCount,
                                     3 * sizeof(float) * h.detailVertCount, 4u * h.detailTriCount,
                                     sizeof(dtBVNode) * h.bvNodeCount};
        // Detour starts each part on a multiple of four bytes: adding 3 and clearing the low two
        // bits turns 5 into 8 and leaves 4 as it is.
        std::size_t at = (sizeof(dtMeshHeader) + 3) & ~3u;
        for (int i = 0; i < index; ++i) at += (sizes[i] + 3) & ~std::size_t(3);
        return bytes.data() + at;
    }
    float* verts() { return reinterpret_cast<float*>(part(0)); }
    dtPoly* polys() { return reinterpret_cast<dtPoly*>(part(1)); }
    dtPolyDetail* details() { return reinterpret_cast<dtPolyDetail*>(part(3)); }
    float* detailVerts() { return reinterpret_cast<float*>(part(4)); }
    // Four bytes a triangle: three corner indices, then the edge flags.
    std::uint8_t* detailTris() { return part(5); }
    dtBVNode* tree() { return reinterpret_cast<dtBVNode*>(part(6)); }
};

// A bake with a right header and checksum but forged contents: each used to crash inside Detour
// (a polygon of 200 corners smashed the stack, a NaN or an index out of range read far outside
// the tile). Each must be refused before Detour sees it.
TEST(RecastNav, RefusesForgedTilesBeforeDetourReadsThem) {
    const std::vector<std::uint8_t> good = built(test::village())->save();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Forgery {
        const char* what;
        // A std::function and not a plain function pointer, because some forgeries capture `nan`.
        std::function<void(Tile&)> forge;
    };
    // Several forgeries use the first value out of range. Vertex indices end at vertCount - 1, so
    // vertCount itself is wrong. Neighbours are stored as polygon index plus one, with 0 for none,
    // so polyCount is still valid and polyCount + 1 is not. In the search tree a negative `i` is
    // the distance to skip ahead, and one larger than the node count leaves the tree.
    const Forgery forgeries[] = {
        {"a polygon of 200 corners", [](Tile& t) { t.polys()[3].vertCount = 200; }},
        {"a polygon of 7 corners", [](Tile& t) { t.polys()[0].vertCount = DT_VERTS_PER_POLYGON + 1; }},
        {"a polygon of 2 corners", [](Tile& t) { t.polys()[0].vertCount = 2; }},
        {"a corner past the vertices",
         [&](Tile& t) { t.polys()[1].verts[0] = static_cast<unsigned short>(t.header()->vertCount); }},
        {"a neighbour past the polygons",
         [](Tile& t) { t.polys()[2].neis[1] = static_cast<unsigned short>(t.header()->polyCount + 1); }},
        {"an off-mesh polygon among the ground", [](Tile& t) { t.polys()[0].setType(DT_POLYTYPE_OFFMESH_CONNECTION); }},
        {"a NaN vertex", [&](Tile& t) { t.verts()[4] = nan; }},
        {"an infinite detail vertex",
         [](Tile& t) {
             // A tile may have no detail vertices of its own; then an ordinary vertex is forged,
             // so that the case never loads an unchanged tile.
             if (t.header()->detailVertCount > 0) t.detailVerts()[0] = std::numeric_limits<float>::infinity();
             else t.verts()[0] = std::numeric_limits<float>::infinity();
         }},
        {"a detail index past the polygon's vertices",
         [](Tile& t) {
             // Detail indices below the polygon's vertCount name its own corners, and higher ones
             // the extra detail vertices. With 4 corners and no extra vertices 0 to 3 are valid,
             // and the 4 written here is the first one past them.
             const dtPolyDetail& d = t.details()[0];
             t.detailTris()[d.triBase * 4 + 1] = static_cast<std::uint8_t>(t.polys()[0].vertCount + d.vertCount);
         }},
        {"a detail mesh without an outline",
         [](Tile& t) {
             // The fourth byte marks which edges lie on the polygon's border. Clearing it in every
             // triangle leaves a detail mesh with no border edge at all.
             const dtPolyDetail& d = t.details()[0];
             for (int k = 0; k < d.triCount; ++k) t.detailTris()[(d.triBase + static_cast<unsigned>(k)) * 4 + 3] = 0;
         }},
        {"a detail triangle with two corners in one",
         [](Tile& t) {
             // Both indices stay in range, so a range check alone would accept this triangle
             // without area.
             std::uint8_t* tri = &t.detailTris()[t.details()[1].triBase * 4];
             tri[2] = tri[0];
         }},
        {"a vertex a light-year away", [](Tile& t) { t.verts()[3] = 9.46e15f; }},
        {"detail triangles past the tile's",
         [](Tile& t) { t.details()[5].triBase = static_cast<unsigned int>(t.header()->detailTriCount); }},
        {"detail vertices past the tile's",
         [](Tile& t) {
             // The base plus 9 exceeds the largest signed 32-bit number, so a bounds check that
             // adds the two in signed arithmetic would overflow.
             t.details()[5].vertBase = 0x7fffffffu;
             t.details()[5].vertCount = 9;
         }},
        {"a search-tree leaf past the polygons",
         [](Tile& t) { t.tree()[t.header()->bvNodeCount - 1].i = t.header()->polyCount; }},
        {"a search-tree skip past the tree", [](Tile& t) { t.tree()[0].i = -(t.header()->bvNodeCount + 5); }},
        {"no room for links", [](Tile& t) { t.header()->maxLinkCount = 0; }},
        {"NaN bounds", [&](Tile& t) { t.header()->bmin[0] = nan; }},
        {"bounds of no width", [](Tile& t) { t.header()->bmax[2] = t.header()->bmin[2]; }},
        {"bounds a hair across (a query would walk billions of cells)",
         [](Tile& t) { t.header()->bmax[0] = t.header()->bmin[0] + 1e-4f; }},
        {"no search-tree scale", [](Tile& t) { t.header()->bvQuantFactor = 0.0f; }},
        {"off-mesh base past the polygons", [](Tile& t) { t.header()->offMeshBase = t.header()->polyCount + 1; }},
        {"fewer detail meshes than polygons", [](Tile& t) { t.header()->detailMeshCount = t.header()->polyCount / 2; }},
        {"a tile away from the origin", [](Tile& t) { t.header()->x = 40000; }},
    };
    for (const Forgery& f : forgeries) {
        // Each forgery gets its own copy of the good bytes, so the changes never add up.
        Tile tile{good};
        // The forgeries write to polygons and detail meshes up to index 5 and to the tree's last
        // node; these counts keep those writes inside the buffer.
        ASSERT_GT(tile.header()->polyCount, 6);
        ASSERT_GT(tile.header()->bvNodeCount, 1);
        f.forge(tile);
        auto nav = createRecastNav();
        std::string error;
        EXPECT_FALSE(nav->load(tile.bytes, {}, error)) << f.what;
        EXPECT_FALSE(error.empty()) << f.what;
        EXPECT_FALSE(nav->ready()) << f.what;
        std::vector<glm::vec3> corners;
        EXPECT_FALSE(nav->findPath({-58, 0, -58}, {58, 0, 58}, corners)) << f.what;
    }
    std::string error;
    // The control: the same bytes without a forgery must load, which shows that the refusals above
    // come from the changes and not from the village itself.
    EXPECT_TRUE(createRecastNav()->load(good, {}, error)) << "the unforged tile: " << error;
}

} // namespace
} // namespace gk
