/*
 * Builds each shape in one table at fine and coarse detail and checks the geometry that comes
 * back, without drawing anything. Three tests walk that table: the first measures extents, the
 * second checks winding and normals, and the third pairs up edges. A new row is picked up by the
 * tests as it stands, except that an open shape other than the plane is taken to face negative Z.
 */
#include "platform/gl/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace gk {
namespace {

glm::vec3 positionOf(const MeshData& m, uint16_t i) {
    const float* v = &m.vertices[static_cast<size_t>(i) * kVertexFloats];
    return {v[0], v[1], v[2]};
}

// min and max are the exact extents expected at either detail level. closed decides how the
// outward direction is found and whether the edge test applies.
struct Shape {
    MeshKind kind;
    const char* name;
    glm::vec3 min;
    glm::vec3 max;
    bool closed;
};

const Shape kShapes[] = {
    {MeshKind::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Capsule, "capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshKind::Cylinder, "cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshKind::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Plane, "plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
    {MeshKind::Quad, "quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false},
};

TEST(Meshes, HaveTheDocumentedSizes) {
    for (const Shape& s : kShapes)
        for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
            MeshData m = buildMesh(s.kind, detail);
            ASSERT_FALSE(m.indices.empty()) << s.name;
            // The bounds start inside out, so the first vertex replaces both.
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (size_t i = 0; i < m.vertices.size() / kVertexFloats; ++i) {
                glm::vec3 p = positionOf(m, static_cast<uint16_t>(i));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            for (int a = 0; a < 3; ++a) {
                // The tolerance is tight enough that vertices must sit on the extremes of each
                // axis even at coarse detail. A six-sided ring of radius 0.5 starting on X would
                // reach only 0.433 in Z and fail.
                EXPECT_NEAR(lo[a], s.min[a], 1e-4f) << s.name << " axis " << a;
                EXPECT_NEAR(hi[a], s.max[a], 1e-4f) << s.name << " axis " << a;
            }
        }
}

// Every mesh is convex, so a triangle faces outwards when its winding normal points away from
// the centre; the renderer's culling relies on it.
TEST(Meshes, WindEveryTriangleOutwardsWithUnitNormals) {
    for (const Shape& s : kShapes)
        for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
            MeshData m = buildMesh(s.kind, detail);
            ASSERT_EQ(m.indices.size() % 3, 0u) << s.name;
            glm::vec3 centre = 0.5f * (s.min + s.max);
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                // Must come before positionOf, which reads the vertex array unchecked.
                for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[t + k] * kVertexFloats, m.vertices.size());
                glm::vec3 a = positionOf(m, m.indices[t]), b = positionOf(m, m.indices[t + 1]),
                          c = positionOf(m, m.indices[t + 2]);
                glm::vec3 face = glm::cross(b - a, c - a);
                // The centre of a flat shape lies in its own plane, so centroid minus centre would
                // be perpendicular to the face normal and the dot product zero. Open shapes
                // therefore use a fixed direction. A triangle with no area also fails, as its
                // cross product is zero.
                glm::vec3 outward = s.closed ? (a + b + c) / 3.0f - centre
                                             : (s.kind == MeshKind::Plane ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1));
                EXPECT_GT(glm::dot(face, outward), 0.0f) << s.name << " triangle " << t / 3;
            }
            for (size_t v = 0; v < m.vertices.size(); v += kVertexFloats) {
                glm::vec3 n{m.vertices[v + 3], m.vertices[v + 4], m.vertices[v + 5]};
                EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << s.name;
            }
        }
}

// A closed surface uses every edge twice, once each way: no holes, no doubled faces.
TEST(Meshes, CloseEverySolidWithoutHoles) {
    // Corners are matched by rounded position rather than by index, because vertices may be
    // repeated at one point with different normals. A coordinate of 0.5 becomes 5000.
    auto key = [](glm::vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    for (const Shape& s : kShapes)
        for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
            if (!s.closed) continue;
            MeshData m = buildMesh(s.kind, detail);
            std::map<std::pair<decltype(key(glm::vec3())), decltype(key(glm::vec3()))>, int> edges;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                for (int k = 0; k < 3; ++k) {
                    auto from = key(positionOf(m, m.indices[t + k]));
                    auto to = key(positionOf(m, m.indices[t + (k + 1) % 3]));
                    ++edges[{from, to}];
                }
            }
            int open = 0;
            for (const auto& [edge, count] : edges) {
                auto reverse = edges.find({edge.second, edge.first});
                // One missing triangle leaves three neighbouring edges without a partner, so open
                // is 3. A triangle present twice gives 6: its own three edges count 2, and their
                // three partners see a reverse count other than 1.
                if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
            }
            EXPECT_EQ(open, 0) << s.name;
        }
}

} // namespace
} // namespace gk
