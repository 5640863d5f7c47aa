#include "platform/gl/Meshes.h"

#include "platform/gl/Shaders.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace gk {

namespace {

// How finely a round mesh is cut: round it (segments) and pole to pole on a sphere (stacks).
struct Cuts {
    int segments;
    // Must be even: roundBody splits the sphere at stacks / 2, which is the equator only if both
    // halves have as many stacks.
    int stacks;
};
constexpr Cuts kFine{24, 16};
// A quarter of the triangles; its outline strays from the true circle by 3.4 % of the radius.
constexpr Cuts kCoarse{12, 8};

// Collects one mesh. Add vertices first, then join them by the indices vertex() returned; take()
// comes last, as it moves the data out.
class Builder {
public:
    // Appends position, normal and uv as eight floats, the layout upload() describes to GL, and
    // returns the new vertex's index. Indices are 16-bit, so a mesh can hold at most 65536
    // vertices; a fine sphere uses 18 rows of 25, which is 450.
    uint16_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        data_.vertices.insert(data_.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        return static_cast<uint16_t>(data_.vertices.size() / kVertexFloats - 1);
    }

    // Any order in: the triangle is turned to face along its vertices' normals; slivers at the
    // poles are dropped.
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        glm::vec3 pa = position(a), pb = position(b), pc = position(c);
        glm::vec3 face = glm::cross(pb - pa, pc - pa);
        // The cross product's length is both edge lengths times the sine of their angle, so this
        // test doesn't depend on the mesh's size. Using <= also drops triangles with two equal
        // corners, where both sides are zero.
        if (glm::length(face) <= 1e-6f * glm::length(pb - pa) * glm::length(pc - pa)) return;
        glm::vec3 normal = normalAt(a) + normalAt(b) + normalAt(c);
        // Swapping two corners reverses the winding. Front faces thus come out counter-clockwise
        // seen from the side the normals point to, and callers needn't care about corner order.
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }

    // Corners must follow the outline, since the split runs from a to c. Each half is oriented and
    // tested for slivers on its own, so a quad with one collapsed edge still yields one triangle.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    MeshData take() { return std::move(data_); }

private:
    glm::vec3 position(uint16_t i) const {
        const float* v = &data_.vertices[static_cast<size_t>(i) * kVertexFloats];
        return {v[0], v[1], v[2]};
    }
    glm::vec3 normalAt(uint16_t i) const {
        const float* v = &data_.vertices[static_cast<size_t>(i) * kVertexFloats + 3];
        return {v[0], v[1], v[2]};
    }

    MeshData data_;
};

// A flat rectangle centred at `centre`, spanning `u` and `v` (full lengths), facing `normal`.
void addFace(Builder& b, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    uint16_t i0 = b.vertex(centre - 0.5f * u - 0.5f * v, normal, {0, 0});
    uint16_t i1 = b.vertex(centre + 0.5f * u - 0.5f * v, normal, {1, 0});
    uint16_t i2 = b.vertex(centre + 0.5f * u + 0.5f * v, normal, {1, 1});
    uint16_t i3 = b.vertex(centre - 0.5f * u + 0.5f * v, normal, {0, 1});
    b.quad(i0, i1, i2, i3);
}

MeshData box() {
    Builder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        // Cyclic axes: for a = 1 the normal is y, u is z and v is x. The opposite face reuses u
        // and v, and triangle() turns it round. Faces share no vertices, which keeps the normals
        // flat and the edges sharp.
        glm::vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        addFace(b, 0.5f * n, u, v, n);
        addFace(b, -0.5f * n, u, v, -n);
    }
    return b.take();
}

// A sphere of radius 0.5 whose upper half is lifted by `halfGap` and lower half lowered by it: a
// sphere with 0, a capsule with the cylinder's half height.
MeshData roundBody(float halfGap, Cuts cuts) {
    const int segments = cuts.segments, stacks = cuts.stacks;
    Builder b;
    const int half = stacks / 2;
    std::vector<uint16_t> rows;
    // Rows 0..half are the upper cap, half+1..stacks+1 the lower; the equator appears twice so the
    // band between the caps is the capsule's cylinder (zero height for a sphere: slivers dropped).
    for (int row = 0; row <= stacks + 1; ++row) {
        // Two rows map to the equator's ring. With 16 stacks, rows 8 and 9 both give ring 8, and
        // the last row, 17, gives ring 16, the lower pole.
        int ring = row <= half ? row : row - 1;
        float theta = glm::pi<float>() * static_cast<float>(ring) / stacks;
        // Exactly on the axis at the poles, or float error leaves slivers there.
        float radial = (ring == 0 || ring == stacks) ? 0.0f : std::sin(theta);
        // Only the position is lifted, not the normal. A capsule with halfGap 0.5 has its equator
        // rows at y = 0.5 and -0.5 and its poles at 1 and -1.
        float lift = row <= half ? halfGap : -halfGap;
        // The last column repeats the first one's place with u = 1 instead of 0; sharing vertices
        // there would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
            glm::vec3 n{radial * std::cos(phi), std::cos(theta), radial * std::sin(phi)};
            glm::vec2 uv{static_cast<float>(s) / segments, static_cast<float>(row) / (stacks + 1)};
            rows.push_back(b.vertex(0.5f * n + glm::vec3(0, lift, 0), n, uv));
        }
    }
    const int stride = segments + 1;
    for (int row = 0; row <= stacks; ++row) {
        for (int s = 0; s < segments; ++s) {
            auto at = [&](int r, int c) { return rows[static_cast<size_t>(r * stride + c)]; };
            b.quad(at(row, s), at(row, s + 1), at(row + 1, s + 1), at(row + 1, s));
        }
    }
    return b.take();
}

// The rim has its own vertices with the disc's normal, so the edge to the side stays sharp. The
// uvs cut a circle out of the texture, centred at 0.5, 0.5.
void addDisc(Builder& b, float y, float radius, glm::vec3 normal, int segments) {
    uint16_t centre = b.vertex({0, y, 0}, normal, {0.5f, 0.5f});
    uint16_t previous = 0;
    for (int s = 0; s <= segments; ++s) {
        float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
        glm::vec2 c{std::cos(phi), std::sin(phi)};
        uint16_t i = b.vertex({radius * c.x, y, radius * c.y}, normal, 0.5f + 0.5f * c);
        if (s > 0) b.triangle(centre, previous, i);
        previous = i;
    }
}

// Two units high and one across, the same extent as the capsule. Neighbouring segments repeat
// vertices with equal normals, so the side still shades smoothly.
MeshData cylinder(Cuts cuts) {
    const int segments = cuts.segments;
    Builder b;
    for (int s = 0; s < segments; ++s) {
        float a0 = glm::two_pi<float>() * static_cast<float>(s) / segments;
        float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / segments;
        glm::vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        uint16_t i0 = b.vertex(0.5f * n0 + glm::vec3(0, -1, 0), n0, {u0, 0});
        uint16_t i1 = b.vertex(0.5f * n1 + glm::vec3(0, -1, 0), n1, {u1, 0});
        uint16_t i2 = b.vertex(0.5f * n1 + glm::vec3(0, 1, 0), n1, {u1, 1});
        uint16_t i3 = b.vertex(0.5f * n0 + glm::vec3(0, 1, 0), n0, {u0, 1});
        b.quad(i0, i1, i2, i3);
    }
    addDisc(b, 1.0f, 0.5f, {0, 1, 0}, segments);
    addDisc(b, -1.0f, 0.5f, {0, -1, 0}, segments);
    return b.take();
}

MeshData cone(Cuts cuts) {
    const int segments = cuts.segments;
    Builder b;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    for (int s = 0; s < segments; ++s) {
        float a0 = glm::two_pi<float>() * static_cast<float>(s) / segments;
        float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / segments;
        float am = 0.5f * (a0 + a1);
        auto normal = [](float a) { return glm::normalize(glm::vec3(std::cos(a), 0.5f, std::sin(a))); };
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        uint16_t i0 = b.vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, normal(a0), {u0, 0});
        uint16_t i1 = b.vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, normal(a1), {u1, 0});
        // The tip has no single normal, so each segment gets its own tip vertex with the direction
        // halfway round: 7.5 degrees for the first of 24 segments.
        uint16_t tip = b.vertex({0, 0.5f, 0}, normal(am), {0.5f * (u0 + u1), 1});
        b.triangle(i0, i1, tip);
    }
    addDisc(b, -0.5f, 0.5f, {0, -1, 0}, segments);
    return b.take();
}

MeshData plane() {
    Builder b;
    // Ten units a side. u runs along z and v along x, so that u cross v points up, like the
    // normal.
    addFace(b, {0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
    return b.take();
}

MeshData quadMesh() {
    Builder b;
    // Image-like uvs: v = 1 at the top edge.
    uint16_t i0 = b.vertex({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
    uint16_t i1 = b.vertex({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
    uint16_t i2 = b.vertex({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
    uint16_t i3 = b.vertex({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
    // These corners wind towards +z while the normals point to -z, so triangle() reverses both
    // halves.
    b.quad(i0, i1, i2, i3);
    return b.take();
}

} // namespace

MeshData buildMesh(MeshKind kind, MeshDetail detail) {
    Cuts cuts = detail == MeshDetail::Coarse ? kCoarse : kFine;
    switch (kind) {
        case MeshKind::Box: return box();
        case MeshKind::Sphere: return roundBody(0.0f, cuts);
        case MeshKind::Capsule: return roundBody(0.5f, cuts);
        case MeshKind::Cylinder: return cylinder(cuts);
        case MeshKind::Cone: return cone(cuts);
        case MeshKind::Plane: return plane();
        case MeshKind::Quad: return quadMesh();
    }
    return box();
}

MeshCache::~MeshCache() {
    for (Gpu& m : meshes_) {
        // A zero name marks a slot without buffers; the three names are generated together, so
        // testing one is enough.
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
}

void MeshCache::upload() {
    for (size_t slot = 0; slot < meshes_.size(); ++slot) {
        auto kind = static_cast<MeshKind>(slot % kMeshKinds);
        MeshData data = buildMesh(kind, slot < kMeshKinds ? MeshDetail::Fine : MeshDetail::Coarse);
        Gpu& m = meshes_[slot];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Colour and emission are set per draw as the attributes' current values.
        pointMeshAttributes(3, kVertexFloats);
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
}

void MeshCache::bind(MeshKind kind, MeshDetail detail) const { glBindVertexArray(meshes_[slot(kind, detail)].vao); }

GLsizei MeshCache::indexCount(MeshKind kind, MeshDetail detail) const { return meshes_[slot(kind, detail)].count; }

size_t MeshCache::slot(MeshKind kind, MeshDetail detail) {
    return static_cast<size_t>(kind) + (detail == MeshDetail::Coarse ? kMeshKinds : 0);
}

} // namespace gk
