// Collision shapes from shape definitions: scale is baked into the shape, the centre offset is
// applied to the body's transform (see centerOffset), so no compound shape is needed.

#include "platform/physics_bullet/BulletWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace gk {
namespace {

constexpr float kMinExtent = 1e-4f; // metres; thinner shapes are clamped to this
constexpr float kBoxMargin = 0.04f; // Bullet's default convex margin, metres

// Sizes lose their sign here, so a mirrored scale gives the same box, sphere or capsule, and a
// zero size becomes 0.1 mm.
float extent(float value) { return std::max(std::fabs(value), kMinExtent); }

std::unique_ptr<btCollisionShape> buildBox(const ShapeDef& s, const glm::vec3& scale) {
    const btVector3 half(extent(s.size.x * scale.x) * 0.5f, extent(s.size.y * scale.y) * 0.5f,
                         extent(s.size.z * scale.z) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; a thin wall needs a thinner one or its core turns inside out.
    box->setMargin(std::min(kBoxMargin, 0.25f * half[half.minAxis()]));
    return box;
}

std::unique_ptr<btCollisionShape> buildSphere(const ShapeDef& s, const glm::vec3& scale) {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 with scale (1, -3, 2)
    // gives 1.5.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(extent(s.radius * largest));
}

std::unique_ptr<btCollisionShape> buildCapsule(const ShapeDef& s, const glm::vec3& scale) {
    // 0, 1 and 2 stand for x, y and z; other values are clamped to the nearest of them. The radius
    // follows the larger of the two scales across that axis.
    const int axis = std::clamp(s.direction, 0, 2);
    const float along = std::fabs(scale[axis]);
    const float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    const float radius = extent(s.radius * across);
    // The height is measured from tip to tip, while Bullet wants only the straight part: height 2
    // with radius 0.5 leaves 1. A height below two radii leaves 0, which is a sphere.
    const float cylinder = std::max(std::fabs(s.height * along) - 2.0f * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

// Unlike extent, this keeps the sign, so a mirrored mesh stays mirrored while no axis collapses to
// zero.
btVector3 safeScale(const glm::vec3& scale) {
    auto axis = [](float v) { return std::fabs(v) < kMinExtent ? std::copysign(kMinExtent, v) : v; };
    return {axis(scale.x), axis(scale.y), axis(scale.z)};
}

// Bullet gets pointers into body.shape rather than copies, so the vertex and index vectors must
// not be changed or freed while the shape is in use. The same holds for meshData, which the shape
// refers to.
std::unique_ptr<btCollisionShape> buildMesh(Body& body) {
    const ShapeDef& s = body.shape;
    // A mesh without one full triangle, perhaps after cleanMesh, becomes a shape that collides
    // with nothing.
    if (s.indices.size() < 3) return std::make_unique<btEmptyShape>();
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(s.indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    mesh.m_numVertices = static_cast<int>(s.vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(s.vertices.data());
    mesh.m_vertexStride = sizeof(glm::vec3);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    body.meshData = std::make_unique<btTriangleIndexVertexArray>();
    body.meshData->addIndexedMesh(mesh, PHY_INTEGER);
    const btVector3 scale = safeScale(body.scale);
    const bool unit = scale == btVector3(1, 1, 1);
    // A scaled mesh builds its tree once, when the scale is set.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(body.meshData.get(), true, unit);
    if (!unit) shape->setLocalScaling(scale);
    return shape;
}

} // namespace

// Must run before buildShape, since buildMesh passes the indices on without checking them.
// Vertices are left alone, so the kept indices stay valid.
void cleanMesh(ShapeDef& shape, BodyId id) {
    const std::size_t whole = shape.indices.size() / 3 * 3;
    std::vector<std::uint32_t> kept;
    kept.reserve(whole);
    // Leftover indices count as one broken triangle: 8 indices give 6 whole ones, and the last 2
    // are dropped.
    std::size_t dropped = (shape.indices.size() - whole) ? 1 : 0;
    for (std::size_t i = 0; i < whole; i += 3) {
        const bool inRange = shape.indices[i] < shape.vertices.size() && shape.indices[i + 1] < shape.vertices.size() &&
                             shape.indices[i + 2] < shape.vertices.size();
        if (!inRange) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), shape.indices.begin() + static_cast<std::ptrdiff_t>(i),
                    shape.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    if (dropped > 0) {
        warn("physics: mesh of body " + std::to_string(id) + " has " + std::to_string(dropped) +
             " broken triangle(s) (index out of range or incomplete); they are left out");
    }
    shape.indices = std::move(kept);
}

// Takes the body by mutable reference because a mesh also stores its meshData there.
std::unique_ptr<btCollisionShape> buildShape(Body& body) {
    switch (body.shape.kind) {
        case ShapeKind::Box: return buildBox(body.shape, body.scale);
        case ShapeKind::Sphere: return buildSphere(body.shape, body.scale);
        case ShapeKind::Capsule: return buildCapsule(body.shape, body.scale);
        case ShapeKind::Mesh: return buildMesh(body);
    }
    // Reached only by a kind outside the four enumerators, which is then treated as a box.
    return buildBox(body.shape, body.scale);
}

// The offset is scaled but not rotated: centre (0, 1, 0) with scale (1, 2, 1) gives (0, 2, 0).
// objectTransform and pose apply the rotation.
btVector3 centerOffset(const Body& body) { return toBt(body.shape.center * body.scale); }

} // namespace gk
