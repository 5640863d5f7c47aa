/*
 * Merges meshes that hold still into world-space vertex and index lists, one batch for each square
 * cell of the x-z plane. Each frame update() sorts the draws: what cannot be baked or has changed
 * lately goes to `loose`, the rest stays filed by id in the cells its tiles fall in. Baking and
 * unbaking only edit those cells' member lists and mark them dirty. The dirty cells are rebuilt at
 * the end of update(), once membership has settled, which also renews their texture ranges,
 * version and bounding sphere.
 */
#include "platform/gl/StaticBatches.h"

#include "platform/gl/Frame.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

constexpr int kMaxTilesPerAxis = 64; // a plane kilometres wide still makes a bounded batch

// Members are tracked from frame to frame by id, so a draw with id 0 cannot be one; the kind must
// be in range because it indexes primitives_.
bool bakeable(const MeshDraw& d) {
    int kind = static_cast<int>(d.mesh);
    return d.id != 0 && kind >= 0 && kind < kMeshKinds && d.material.color.a >= 0.999f;
}

// Exact comparison of what append() and the texture grouping read: the slightest movement counts
// as a change.
bool same(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.world == b.world && a.material.color == b.material.color &&
           a.material.emission == b.material.emission && a.material.texture == b.material.texture;
}

// The primitive's extent along its own axes at scale 1.
glm::vec3 primitiveSize(MeshKind kind) {
    return kind == MeshKind::Plane ? glm::vec3(10.0f, 0.0f, 10.0f) : glm::vec3(1.0f);
}

// The small allowance absorbs rounding: a length of 3.00005 tiles gives 3, not 4.
int tilesAlong(float length) {
    return std::clamp(static_cast<int>(std::ceil(length / kTileSize - 1e-4f)), 1, kMaxTilesPerAxis);
}

} // namespace

StaticBatches::StaticBatches() {
    for (int k = 0; k < kMeshKinds; ++k) primitives_[static_cast<size_t>(k)] = buildMesh(static_cast<MeshKind>(k));
}

void StaticBatches::tiles(const MeshDraw& draw, std::vector<glm::mat4>& out) {
    out.clear();
    if (draw.mesh != MeshKind::Box && draw.mesh != MeshKind::Plane) {
        out.push_back(draw.world);
        return;
    }
    glm::vec3 size = primitiveSize(draw.mesh);
    glm::ivec3 n(1);
    for (int a = 0; a < 3; ++a) {
        // A column's length is the scale along that axis: a plane scaled by 2 in x is 20 long. Its
        // flat y axis stays undivided.
        if (size[a] > 0.0f) n[a] = tilesAlong(glm::length(glm::vec3(draw.world[a])) * size[a]);
    }
    glm::vec3 step = 1.0f / glm::vec3(n);
    for (int i = 0; i < n.x; ++i) {
        for (int j = 0; j < n.y; ++j) {
            for (int k = 0; k < n.z; ++k) {
                // Tile centres in the unit cube: four tiles along an axis lie at -0.375, -0.125,
                // 0.125 and 0.375.
                glm::vec3 centre = (glm::vec3(i, j, k) + 0.5f) * step - 0.5f;
                glm::mat4 tile = glm::translate(draw.world, centre * size);
                out.push_back(glm::scale(tile, step));
            }
        }
    }
}

// Height is ignored. floor, unlike a plain cast, keeps the cells either side of zero apart, and
// the mask stops a negative z's sign bits from spilling into x's half.
std::int64_t StaticBatches::cellOf(glm::vec3 point) {
    auto x = static_cast<std::int64_t>(std::floor(point.x / kBatchCellSize));
    auto z = static_cast<std::int64_t>(std::floor(point.z / kBatchCellSize));
    return (x << 32) ^ (z & 0xffffffff);
}

void StaticBatches::clear() {
    members_.clear();
    cells_.clear();
    dirty_.clear();
    baked_ = 0;
}

void StaticBatches::update(const std::vector<MeshDraw>& meshes, std::vector<int>& loose) {
    ++frame_;
    loose.clear();
    size_t seen = 0;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        // A member that turns see-through leaves here without being marked seen, so dropVanished()
        // takes it out of its batches.
        if (!bakeable(d)) {
            loose.push_back(static_cast<int>(i));
            continue;
        }
        auto [it, fresh] = members_.try_emplace(d.id);
        Member& m = it->second;
        // Two meshes given one id: the second is drawn on its own.
        if (m.seen == frame_) {
            loose.push_back(static_cast<int>(i));
            continue;
        }
        m.seen = frame_;
        ++seen;
        // A mesh met for the first time is baked at once, with no settling wait.
        if (fresh) {
            m.draw = d;
            bake(d.id, m);
            continue;
        }
        if (!same(m.draw, d)) {
            if (m.baked) unbake(d.id, m);
            m.draw = d;
            m.still = 0;
            loose.push_back(static_cast<int>(i));
            continue;
        }
        if (m.baked) continue;
        // Were kSettleFrames 3, a mesh last changed in frame 10 would be loose through frame 12
        // and baked in 13.
        if (++m.still >= kSettleFrames) {
            bake(d.id, m);
            continue;
        }
        loose.push_back(static_cast<int>(i));
    }
    // Each member seen is counted once, so equal totals mean none has vanished and the sweep can
    // be skipped.
    if (seen != members_.size()) dropVanished();
    for (std::int64_t key : dirty_) rebuild(key, cells_[key]);
    dirty_.clear();
}

void StaticBatches::dropVanished() {
    for (auto it = members_.begin(); it != members_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        // Must come before the erase: rebuild() looks up each id a cell still lists.
        if (it->second.baked) unbake(it->first, it->second);
        it = members_.erase(it);
    }
}

void StaticBatches::bake(std::uint32_t id, Member& m) {
    tiles(m.draw, tileScratch_);
    m.cells.clear();
    for (const glm::mat4& t : tileScratch_) {
        std::int64_t key = cellOf(glm::vec3(t[3]));
        // Several tiles can share a cell. Listing the id twice would append the mesh's tiles there
        // twice.
        if (std::find(m.cells.begin(), m.cells.end(), key) != m.cells.end()) continue;
        m.cells.push_back(key);
        cells_[key].members.push_back(id);
        markDirty(key);
    }
    m.baked = true;
    ++baked_;
}

void StaticBatches::unbake(std::uint32_t id, Member& m) {
    for (std::int64_t key : m.cells) {
        std::erase(cells_[key].members, id);
        markDirty(key);
    }
    m.cells.clear();
    m.baked = false;
    --baked_;
}

void StaticBatches::markDirty(std::int64_t key) {
    Batch& b = cells_[key];
    if (b.dirty) return;
    b.dirty = true;
    dirty_.push_back(key);
}

void StaticBatches::rebuild(std::int64_t key, Batch& batch) {
    batch.dirty = false;
    ++batch.version;
    batch.vertices.clear();
    batch.indices.clear();
    batch.ranges.clear();
    // Grouped by texture, so each texture is one draw.
    orderScratch_.clear();
    // The texture pointers point into members_, which must not lose entries until the loop below
    // is done.
    for (std::uint32_t id : batch.members) orderScratch_.emplace_back(&members_[id].draw.material.texture, id);
    std::stable_sort(orderScratch_.begin(), orderScratch_.end(),
                     [](const auto& a, const auto& b) { return *a.first < *b.first; });
    for (const auto& [texture, id] : orderScratch_) {
        if (batch.ranges.empty() || batch.ranges.back().texture != *texture)
            batch.ranges.push_back(Range{*texture, static_cast<std::uint32_t>(batch.indices.size()), 0});
        const MeshDraw& draw = members_[id].draw;
        tiles(draw, tileScratch_);
        for (const glm::mat4& t : tileScratch_) {
            // A mesh spanning cells is listed in each, but every tile goes only to the cell
            // holding its centre, so none is drawn twice.
            if (cellOf(glm::vec3(t[3])) == key) append(batch, draw, t);
        }
        batch.ranges.back().count = static_cast<std::uint32_t>(batch.indices.size()) - batch.ranges.back().first;
    }
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (size_t v = 0; v < batch.vertices.size(); v += kBatchVertexFloats) {
        glm::vec3 p(batch.vertices[v], batch.vertices[v + 1], batch.vertices[v + 2]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The sphere encloses the bounding box: extents of 6, 0 and 8 give radius 5. Without vertices
    // the infinite bounds would yield no usable numbers.
    batch.centre = batch.vertices.empty() ? glm::vec3(0.0f) : (low + high) * 0.5f;
    batch.radius = batch.vertices.empty() ? 0.0f : glm::length(high - low) * 0.5f;
}

void StaticBatches::append(Batch& batch, const MeshDraw& draw, const glm::mat4& world) {
    const MeshData& mesh = primitives_[static_cast<size_t>(draw.mesh)];
    // Taken before any vertex is added, since the primitive's indices count from its own first
    // vertex.
    auto base = static_cast<std::uint32_t>(batch.vertices.size() / kBatchVertexFloats);
    glm::mat3 normals = normalMatrix(world);
    const Material& m = draw.material;
    float worldUv = draw.mesh == MeshKind::Quad ? 0.0f : 1.0f;
    for (size_t v = 0; v < mesh.vertices.size(); v += kVertexFloats) {
        const float* in = &mesh.vertices[v];
        glm::vec3 p(world * glm::vec4(in[0], in[1], in[2], 1.0f));
        glm::vec3 n = normals * glm::vec3(in[3], in[4], in[5]);
        float length = glm::length(n);
        if (length > 0.0f) n /= length;
        batch.vertices.insert(batch.vertices.end(),
                              {p.x, p.y, p.z, n.x, n.y, n.z, in[6], in[7], m.color.r, m.color.g, m.color.b, m.color.a,
                               m.emission.r, m.emission.g, m.emission.b, worldUv});
    }
    // Baked into world space, a mirrored mesh's triangles must be turned back over.
    bool flip = mirrored(world);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (flip) std::swap(b, c);
        batch.indices.insert(batch.indices.end(), {base + a, base + b, base + c});
    }
}

} // namespace gk
