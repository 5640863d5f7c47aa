#include "platform/nav_recast/RecastNav.h"

#include "platform/nav_recast/RecastBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace gk {
namespace {

constexpr int kMinNodes = 64;          // search nodes for the smallest meshes
constexpr int kMaxNodes = 65535;       // Detour's node pool indexes nodes with 16 bits
constexpr float kMinSnapRadius = 1.0f; // m; see findPath() in RecastNav.h

struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

class RecastNav final : public NavBackend {
public:
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) override;
    bool ready() const override { return query_ != nullptr; }
    std::vector<std::uint8_t> save() const override;
    bool load(const std::vector<std::uint8_t>& bytes, const NavBuildSettings& settings, std::string& error) override;
    bool nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const override;
    bool findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const override;

private:
    void clear();
    bool adopt(nav::DetourTileData& tile, std::string& error);
    bool snap(const glm::vec3& point, float radius, float vertical, dtPolyRef& ref, glm::vec3& out) const;

    std::unique_ptr<dtNavMesh, NavMeshFree> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query_; // null while not ready; uses mesh_
    dtQueryFilter filter_;
    float agentHeight_ = 0.0f; // m; vertical reach of snapping
    float snapRadius_ = 0.0f;  // m; horizontal reach of findPath's snapping
    // Scratch for findPath, sized at build time so queries do not allocate.
    mutable std::vector<dtPolyRef> polys_;
    // Three floats per corner, x, y, z in sequence, as Detour writes them.
    mutable std::vector<float> straight_;
};

void RecastNav::clear() {
    // The query goes before the mesh it points to. Resetting it also makes ready() false and every
    // snap() fail.
    query_.reset();
    mesh_.reset();
    polys_.clear();
    straight_.clear();
}

bool RecastNav::build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) {
    clear(); // a failed build must not leave the previous level answering queries
    nav::DetourTileData tile;
    if (!nav::buildDetourTile(geometry, settings, tile, error)) return false;
    if (!adopt(tile, error)) return false;
    agentHeight_ = settings.agentHeight;
    snapRadius_ = std::max(2.0f * settings.agentRadius, kMinSnapRadius);
    return true;
}

std::vector<std::uint8_t> RecastNav::save() const {
    // Without a mesh the result is empty, which load() rejects as too short.
    if (!mesh_) return {};
    // The cast selects Detour's public const getTile(); the non-const overload is private. Index 0
    // is enough because the mesh holds one tile.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_.get())->getTile(0);
    if (!tile || !tile->data || tile->dataSize <= 0) return {};
    return std::vector<std::uint8_t>(tile->data, tile->data + tile->dataSize);
}

namespace {

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 becomes 8, 8 stays 8.
constexpr std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// A tile's parts where Detour will look for them: right after the header, in this order.
struct TileParts {
    dtMeshHeader header;
    const float* verts = nullptr;
    const dtPoly* polys = nullptr;
    const dtPolyDetail* detailMeshes = nullptr;
    const float* detailVerts = nullptr;
    const unsigned char* detailTris = nullptr;
    const dtBVNode* bvTree = nullptr;
    const dtOffMeshConnection* offMeshCons = nullptr;
};

// Detour trusts the counts in a tile's header; a tile whose parts do not fit its size would be
// read past its end, so the sizes are checked first.
bool tileFits(const std::vector<std::uint8_t>& bytes, TileParts& parts, std::string& error) {
    if (bytes.size() < sizeof(dtMeshHeader)) return error = "too short for a navigation tile", false;
    dtMeshHeader& h = parts.header;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return error = "not a navigation tile of this version", false;
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
        return error = "negative counts in the navigation tile", false;
    auto n = [](int count, std::size_t each) { return align4(static_cast<std::size_t>(count) * each); };
    const std::size_t sizes[] = {
        n(h.vertCount, 3 * sizeof(float)),       n(h.polyCount, sizeof(dtPoly)),
        n(h.maxLinkCount, sizeof(dtLink)),       n(h.detailMeshCount, sizeof(dtPolyDetail)),
        n(h.detailVertCount, 3 * sizeof(float)), n(h.detailTriCount, 4),
        n(h.bvNodeCount, sizeof(dtBVNode)),      n(h.offMeshConCount, sizeof(dtOffMeshConnection))};
    std::size_t at[8];
    std::size_t need = align4(sizeof(dtMeshHeader));
    for (int i = 0; i < 8; ++i) {
        at[i] = need;
        need += sizes[i];
    }
    if (need > bytes.size()) return error = "the navigation tile is cut short", false;
    const std::uint8_t* d = bytes.data();
    parts.verts = reinterpret_cast<const float*>(d + at[0]);
    parts.polys = reinterpret_cast<const dtPoly*>(d + at[1]);
    parts.detailMeshes = reinterpret_cast<const dtPolyDetail*>(d + at[3]);
    parts.detailVerts = reinterpret_cast<const float*>(d + at[4]);
    parts.detailTris = d + at[5];
    parts.bvTree = reinterpret_cast<const dtBVNode*>(d + at[6]);
    parts.offMeshCons = reinterpret_cast<const dtOffMeshConnection*>(d + at[7]);
    return true;
}

// Coordinates of a tile and of a query, metres: far beyond any level, and small enough that
// Detour's squared distances between them stay finite (it picks the nearest edge by comparing
// them, and an infinite one would leave it with no edge at all).
constexpr float kMaxCoordinate = 1.0e6f;

// Detour walks every tile cell a query's box covers, whether a tile is there or not: a tile of
// no width makes that count endless, so a tile is at least a metre across and a query reaches at
// most a kilometre (a hundred cells of the smallest tile; a handful of the village's).
constexpr float kMinTileSide = 1.0f;
constexpr float kMaxQueryReach = 1000.0f;

bool allWithin(const float* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kMaxCoordinate) return false;
    return true;
}

// The header's numbers Detour divides by, quantizes with or sizes its search boxes from.
bool headerIsSound(const dtMeshHeader& h, std::string& error) {
    if (h.x != 0 || h.y != 0 || h.layer != 0) return error = "the navigation tile is not the mesh's only tile", false;
    if (!allWithin(h.bmin, 3) || !allWithin(h.bmax, 3) || h.bmax[0] - h.bmin[0] < kMinTileSide ||
        h.bmax[2] - h.bmin[2] < kMinTileSide || h.bmax[1] < h.bmin[1])
        return error = "the navigation tile's bounds are not a box a metre across", false;
    if (!std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        h.walkableHeight < 0 || h.walkableRadius < 0 || h.walkableClimb < 0)
        return error = "the navigation tile's agent sizes are not numbers", false;
    if (h.polyCount < 1) return error = "the navigation tile has no polygons", false;
    // Detour threads its link free list through at least one link, whatever the tile holds.
    if (h.maxLinkCount < 1) return error = "the navigation tile has no room for links", false;
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.polyCount - h.offMeshBase != h.offMeshConCount)
        return error = "the navigation tile's off-mesh connections do not match its polygons", false;
    if (h.detailMeshCount < h.offMeshBase)
        return error = "ground polygons of the navigation tile lack their detail", false;
    if (h.bvNodeCount > 0 && (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0))
        return error = "the navigation tile's search tree has no scale", false;
    return true;
}

// One polygon: corners that exist, neighbours that exist, and detail triangles inside its own
// corners and detail vertices.
bool polygonIsSound(const TileParts& t, int index, std::string& error) {
    const dtMeshHeader& h = t.header;
    const dtPoly& p = t.polys[index];
    const bool ground = index < h.offMeshBase;
    if (p.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
        return error = "a polygon of the navigation tile is of the wrong kind", false;
    if (ground ? (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) : p.vertCount != 2)
        return error = "a polygon of the navigation tile has " + std::to_string(p.vertCount) + " corners", false;
    for (int j = 0; j < p.vertCount; ++j) {
        if (p.verts[j] >= h.vertCount) return error = "a polygon of the navigation tile names a missing vertex", false;
        const unsigned short nei = p.neis[j];
        if (!(nei & DT_EXT_LINK) && nei > h.polyCount)
            return error = "a polygon of the navigation tile names a missing neighbour", false;
    }
    if (!ground) return true;
    const dtPolyDetail& pd = t.detailMeshes[index];
    if (static_cast<long long>(pd.vertBase) + pd.vertCount > h.detailVertCount ||
        static_cast<long long>(pd.triBase) + pd.triCount > h.detailTriCount)
        return error = "a polygon's detail lies outside the navigation tile", false;
    // Detour finds the nearest point off a polygon on the outline of its detail triangles, and
    // has no answer (it reads through a null pointer) when there is no outline edge to find.
    constexpr int kAnyOutline =
        DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    bool outlined = false;
    for (int k = 0; k < pd.triCount; ++k) {
        const unsigned char* tri =
            &t.detailTris[(static_cast<std::size_t>(pd.triBase) + static_cast<std::size_t>(k)) * 4];
        for (int c = 0; c < 3; ++c)
            if (tri[c] >= p.vertCount + pd.vertCount)
                return error = "a detail triangle of the navigation tile names a missing vertex", false;
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
            return error = "a detail triangle of the navigation tile has two corners in one", false;
        outlined = outlined || (tri[3] & kAnyOutline) != 0;
    }
    if (!outlined) return error = "a polygon of the navigation tile has no outline in its detail", false;
    return true;
}

// The search tree's leaves name polygons, its inner nodes skip forward within the tree.
bool searchTreeIsSound(const TileParts& t, std::string& error) {
    const dtMeshHeader& h = t.header;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const int at = t.bvTree[i].i;
        const bool leaf = at >= 0;
        if (leaf ? at >= h.polyCount : (at == std::numeric_limits<int>::min() || -at > h.bvNodeCount - i))
            return error = "the navigation tile's search tree points outside it", false;
    }
    return true;
}

bool offMeshIsSound(const TileParts& t, std::string& error) {
    const dtMeshHeader& h = t.header;
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = t.offMeshCons[i];
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount || !allWithin(c.pos, 6) || !std::isfinite(c.rad) ||
            c.rad < 0)
            return error = "an off-mesh connection of the navigation tile is broken", false;
    }
    return true;
}

// Everything Detour reads without checking: a forged or damaged tile must fail here, never in
// Detour, whose queries index by these numbers.
bool tileIsSound(const std::vector<std::uint8_t>& bytes, std::string& error) {
    TileParts t;
    if (!tileFits(bytes, t, error) || !headerIsSound(t.header, error)) return false;
    const dtMeshHeader& h = t.header;
    if (!allWithin(t.verts, static_cast<std::size_t>(h.vertCount) * 3) ||
        !allWithin(t.detailVerts, static_cast<std::size_t>(h.detailVertCount) * 3))
        return error = "the navigation tile has vertices that are not numbers or lie beyond 1,000 km", false;
    for (int i = 0; i < h.polyCount; ++i)
        if (!polygonIsSound(t, i, error)) return false;
    return searchTreeIsSound(t, error) && offMeshIsSound(t, error);
}

} // namespace

bool RecastNav::load(const std::vector<std::uint8_t>& bytes, const NavBuildSettings& settings, std::string& error) {
    clear();
    if (!tileIsSound(bytes, error)) return false;
    nav::DetourTileData tile;
    tile.bytes.reset(static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM)));
    if (!tile.bytes) return error = "out of memory for the navigation tile", false;
    std::memcpy(tile.bytes.get(), bytes.data(), bytes.size());
    tile.size = static_cast<int>(bytes.size());
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    tile.polyCount = h.polyCount;
    if (!adopt(tile, error)) return false;
    agentHeight_ = settings.agentHeight;
    snapRadius_ = std::max(2.0f * settings.agentRadius, kMinSnapRadius);
    return true;
}

bool RecastNav::adopt(nav::DetourTileData& tile, std::string& error) {
    std::unique_ptr<dtNavMesh, NavMeshFree> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA)))
        return error = "nav mesh could not be loaded into Detour", false;
    tile.bytes.release(); // the mesh owns the data now
    const int nodes = std::clamp(tile.polyCount + 1, kMinNodes, kMaxNodes);
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), nodes)))
        return error = "nav mesh query could not be created", false;
    // A path visits each polygon at most once, and each polygon adds at most one corner.
    polys_.assign(static_cast<std::size_t>(nodes), 0);
    straight_.assign(static_cast<std::size_t>(nodes + 2) * 3, 0.0f);
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
}

// Detour searches a box; the answer must also lie within the circle of `radius` across.
bool RecastNav::snap(const glm::vec3& point, float radius, float vertical, dtPolyRef& ref, glm::vec3& out) const {
    if (!query_ || !allWithin(&point.x, 3) || !std::isfinite(radius) || radius < 0.0f) return false;
    radius = std::min(radius, kMaxQueryReach);
    const float extents[3] = {radius, std::min(vertical, kMaxQueryReach), radius};
    float nearest[3];
    ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter_, &ref, nearest))) return false;
    if (ref == 0) return false;
    const float dx = nearest[0] - point.x;
    const float dz = nearest[2] - point.z;
    if (dx * dx + dz * dz > radius * radius * (1.0f + 1e-5f) + 1e-8f) return false;
    out = glm::vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool RecastNav::nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const {
    dtPolyRef ref = 0;
    // A small radius still reaches the floor under a point at body height: radius 0.5 with a 1.8 m
    // agent searches 1.8 m up and down.
    return snap(point, radius, std::max(radius, agentHeight_), ref, out);
}

bool RecastNav::findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    glm::vec3 from;
    glm::vec3 to;
    if (!snap(start, snapRadius_, agentHeight_, startRef, from)) return false;
    if (!snap(end, snapRadius_, agentHeight_, endRef, to)) return false;
    int polyCount = 0;
    // A partial result (the goal unreachable) still ends at the polygon nearest to it.
    if (dtStatusFailed(query_->findPath(startRef, endRef, &from.x, &to.x, &filter_, polys_.data(), &polyCount,
                                        static_cast<int>(polys_.size()))) ||
        polyCount == 0)
        return false;
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, polys_.data(), polyCount, straight_.data(), nullptr,
                                                nullptr, &cornerCount, static_cast<int>(straight_.size() / 3))) ||
        cornerCount == 0)
        return false;
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &straight_[static_cast<std::size_t>(i) * 3];
        corners.emplace_back(c[0], c[1], c[2]);
    }
    return true;
}

} // namespace

std::unique_ptr<NavBackend> createRecastNav() { return std::make_unique<RecastNav>(); }

} // namespace gk
