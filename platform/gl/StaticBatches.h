#pragma once
// Meshes that stay where they are, merged into one batch per square cell of the ground, so a
// village of six hundred meshes is drawn in a few dozen draws and each batch is lit only by the
// lamps that reach it. Needs no GL: the renderer uploads each batch when its version changes.
//
// A mesh with an id is baked the first frame it is seen. When it moves, changes its material or
// is hidden, its cells are rebuilt without it and it is drawn on its own; once it has stood still
// for kSettleFrames it is baked again. Large boxes and planes (the ground, roads, fences) are cut
// into tiles of at most kTileSize first, so no batch spans the village.

#include "engine/RenderView.h"
#include "platform/gl/Meshes.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gk {

constexpr float kBatchCellSize = 12.0f; // metres, the side of a batch's square in x-z
constexpr float kTileSize = 4.0f;       // metres, the longest side of a tile cut from a large mesh
constexpr int kSettleFrames = 30;       // frames a mesh that moved stands still before it is baked
constexpr int kBatchVertexFloats = 16;  // position, normal, uv, colour rgba, emission rgb, world-uv flag

class StaticBatches {
public:
    struct Range {
        std::string texture;     // one texture per range
        std::uint32_t first = 0; // first index
        std::uint32_t count = 0; // indices
    };
    struct Batch {
        std::vector<float> vertices; // kBatchVertexFloats per vertex, world space
        std::vector<std::uint32_t> indices;
        std::vector<Range> ranges; // by texture name
        glm::vec3 centre{0.0f};    // of the box round the vertices
        float radius = 0.0f;
        std::uint64_t version = 0;          // changes at every rebuild
        std::vector<std::uint32_t> members; // mesh ids with a tile or more in this cell
        bool dirty = false;
    };

    StaticBatches();

    // Takes this frame's meshes. Those that are baked and unchanged are drawn by the batches; the
    // indices of the others go into `loose`, in the order given. Rebuilds the cells that changed.
    void update(const std::vector<MeshDraw>& meshes, std::vector<int>& loose);

    // Forgets every mesh: the next frame bakes afresh.
    void clear();

    const std::unordered_map<std::int64_t, Batch>& batches() const { return cells_; }
    int bakedMeshes() const { return baked_; }

    // The tiles a mesh is cut into, as object-to-world matrices of the same primitive: the mesh
    // itself when it is small or not a box or plane.
    static void tiles(const MeshDraw& draw, std::vector<glm::mat4>& out);
    static std::int64_t cellOf(glm::vec3 point);

private:
    struct Member {
        MeshDraw draw;
        bool baked = false;
        int still = 0;
        std::uint32_t seen = 0;
        std::vector<std::int64_t> cells;
    };

    void bake(std::uint32_t id, Member& m);
    void unbake(std::uint32_t id, Member& m);
    void dropVanished();
    void markDirty(std::int64_t key);
    void rebuild(std::int64_t key, Batch& batch);
    void append(Batch& batch, const MeshDraw& draw, const glm::mat4& world);

    std::array<MeshData, kMeshKinds> primitives_;
    std::unordered_map<std::uint32_t, Member> members_;
    std::unordered_map<std::int64_t, Batch> cells_;
    std::vector<std::int64_t> dirty_;
    std::vector<glm::mat4> tileScratch_;
    std::vector<std::pair<const std::string*, std::uint32_t>> orderScratch_;
    std::uint32_t frame_ = 0;
    int baked_ = 0;
};

} // namespace gk
