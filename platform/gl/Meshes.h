#pragma once
// The primitive meshes, generated in code once and kept on the GPU. Sizes follow the usual
// primitives so scene data reads naturally:
//   Box       1 m cube centred on the origin
//   Sphere    1 m across
//   Capsule   2 m tall along y, 0.5 m radius
//   Cylinder  2 m tall along y, 0.5 m radius, capped
//   Cone      1 m tall along y (tip up, base at y = -0.5), 0.5 m base radius, capped
//   Plane     10 x 10 m in x-z, facing +y
//   Quad      1 x 1 m in x-y, facing -z (towards a camera looking along +z)
// Triangles are wound so that cross(b - a, c - a) points outwards; in the left-handed world that
// is clockwise on screen, so the renderer culls with glFrontFace(GL_CW).

#include "engine/RenderView.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gk {

constexpr int kMeshKinds = 7;
constexpr int kVertexFloats = 8; // position xyz, normal xyz, uv

struct MeshData {
    std::vector<float> vertices;   // kVertexFloats per vertex
    std::vector<uint16_t> indices; // three per triangle
};

// Round meshes come in two cuts: the fine one, and a coarse one for those a few pixels across,
// where a quarter of the triangles looks the same and costs a software rasteriser a quarter as
// much to set up. Boxes, planes and quads are the same in both.
enum class MeshDetail { Fine, Coarse };

MeshData buildMesh(MeshKind kind, MeshDetail detail = MeshDetail::Fine);

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void upload(); // needs a current context
    void bind(MeshKind kind, MeshDetail detail) const;
    GLsizei indexCount(MeshKind kind, MeshDetail detail) const;

private:
    struct Gpu {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei count = 0;
    };
    static size_t slot(MeshKind kind, MeshDetail detail);

    std::array<Gpu, 2 * kMeshKinds> meshes_{}; // fine, then coarse
};

} // namespace gk
