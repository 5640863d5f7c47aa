#include "platform/nav_recast/RecastBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// One solo (single-tile) build covers the whole scene. The game's largest level, a village of
// 120 x 120 m, is 600 x 600 cells at the default 0.2 m and builds in well under 0.2 s (bench_nav),
// so tiling would only add seams and bookkeeping. Levels beyond kMaxGridCells a side, or meshes
// beyond Detour's 16-bit vertex limit of a tile, are refused with an error, never built badly.
// Regions come from the watershed partition: the slowest of Recast's three, but the mesh is built
// once per scene load and it gives the fewest long thin polygons.

namespace gk::nav {

void DetourFree::operator()(unsigned char* data) const { dtFree(data); }

namespace {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed over as float triples");

constexpr int kMaxGridCells = 2048;             // per side of the voxel grid
constexpr float kMinRegionArea = 2.0f;          // m²; isolated patches smaller than this are dropped
constexpr float kMergeRegionArea = 16.0f;       // m²; regions smaller than this merge into neighbours
constexpr float kMaxEdgeLength = 12.0f;         // m; longest polygon border edge
constexpr float kMaxSimplificationError = 1.3f; // cells; contour deviation from the voxel border
constexpr int kMaxVertsPerPoly = 6;             // Detour allows up to 6
constexpr float kDetailSampleCells = 6.0f;      // detail height samples every this many cells
constexpr float kDetailMaxErrorCells = 1.0f;    // detail surface deviation, in cell heights
constexpr unsigned short kWalkFlag = 1;         // Detour's default filter needs a non-zero flag

// Keeps Recast's error messages so a failed step can say why.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    const std::string& lastError() const { return lastError_; }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError_.assign(msg, static_cast<std::size_t>(len));
    }

private:
    std::string lastError_;
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldFree>;
using Compact = std::unique_ptr<rcCompactHeightfield, CompactFree>;
using Contours = std::unique_ptr<rcContourSet, ContoursFree>;
using PolyMesh = std::unique_ptr<rcPolyMesh, PolyMeshFree>;
using Detail = std::unique_ptr<rcPolyMeshDetail, DetailFree>;

bool finite(float v) { return std::isfinite(v); }

// Metres to whole voxels. The small bias keeps 0.4 / 0.2 from rounding to 3 on float noise.
int cellsAtLeast(float metres, float cell) { return static_cast<int>(std::ceil(metres / cell - 1e-4f)); }
int cellsAtMost(float metres, float cell) { return static_cast<int>(std::floor(metres / cell + 1e-4f)); }

bool checkSettings(const NavBuildSettings& s, std::string& error) {
    const float all[] = {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
    for (float v : all) {
        if (!finite(v)) return error = "nav settings hold a value that is not a number", false;
    }
    if (s.cellSize <= 0.0f || s.cellHeight <= 0.0f)
        return error = "nav cell size and cell height must be above zero", false;
    if (s.agentRadius < 0.0f || s.agentMaxClimb < 0.0f)
        return error = "nav agent radius and climb must not be negative", false;
    if (s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f)
        return error = "nav agent slope must be from 0 up to (not including) 90 degrees", false;
    if (cellsAtLeast(s.agentHeight, s.cellHeight) < 3)
        return error = "nav agent height must be at least three cell heights", false;
    return true;
}

bool checkGeometry(const NavGeometry& g, std::string& error) {
    if (g.vertices.empty() || g.indices.empty())
        return error = "nav geometry is empty: nothing to build a mesh from", false;
    if (g.indices.size() % 3 != 0)
        return error =
                   "nav geometry has " + std::to_string(g.indices.size()) + " indices, not a whole number of triangles",
               false;
    constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (g.vertices.size() > kIntMax || g.indices.size() > kIntMax) return error = "nav geometry is too large", false;
    for (std::size_t i = 0; i < g.indices.size(); ++i) {
        if (g.indices[i] >= g.vertices.size())
            return error = "nav geometry triangle " + std::to_string(i / 3) + " uses vertex " +
                           std::to_string(g.indices[i]) + " but there are only " + std::to_string(g.vertices.size()),
                   false;
    }
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        const glm::vec3& v = g.vertices[i];
        if (!finite(v.x) || !finite(v.y) || !finite(v.z))
            return error = "nav geometry vertex " + std::to_string(i) + " is not a number", false;
    }
    return true;
}

rcConfig makeConfig(const NavGeometry& g, const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = cellsAtLeast(s.agentHeight, s.cellHeight);
    cfg.walkableClimb = cellsAtMost(s.agentMaxClimb, s.cellHeight);
    cfg.walkableRadius = cellsAtLeast(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = static_cast<int>(kMinRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

bool checkGrid(const rcConfig& cfg, std::string& error) {
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return error = "nav geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                       " cells, more than one tile's " + std::to_string(kMaxGridCells) +
                       " a side; use a larger cell size",
               false;
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return error = "nav geometry is too tall for the cell height", false;
    if (cfg.width < 1 || cfg.height < 1)
        return error = "nothing walkable: the geometry has no horizontal extent", false;
    return true;
}

// Floor or not by slope alone, ignoring the winding (see RecastNav.h).
std::vector<unsigned char> markWalkable(const NavGeometry& g, float maxSlopeDegrees) {
    const float minUp = std::cos(maxSlopeDegrees * 3.14159265358979f / 180.0f) - 1e-6f;
    std::vector<unsigned char> areas(g.indices.size() / 3, RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const glm::vec3& a = g.vertices[g.indices[3 * t]];
        const glm::vec3 n = glm::cross(g.vertices[g.indices[3 * t + 1]] - a, g.vertices[g.indices[3 * t + 2]] - a);
        const float len = glm::length(n);
        if (len > 0.0f && std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

bool anyWalkable(const std::vector<unsigned char>& areas) {
    for (unsigned char a : areas) {
        if (a != RC_NULL_AREA) return true;
    }
    return false;
}

bool fail(std::string& error, const std::string& what, const BuildContext& ctx) {
    error = what;
    if (!ctx.lastError().empty()) error += " (" + ctx.lastError() + ")";
    return false;
}

// Voxelises the soup and keeps the spans an agent can stand on.
Heightfield rasterize(BuildContext& ctx, const NavGeometry& g, const rcConfig& cfg,
                      const std::vector<unsigned char>& areas) {
    Heightfield hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    const std::vector<int> tris(g.indices.begin(), g.indices.end());
    if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, static_cast<int>(g.vertices.size()), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return nullptr;
    // No ledge filter: the erosion by the agent radius already keeps agents off drops, and its
    // steepness test would cap ramps at atan(climb / two cells), 37 degrees at the defaults,
    // whatever the slope limit says.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    return hf;
}

// Open space, shrunk by the agent radius and split into regions.
Compact partition(BuildContext& ctx, rcHeightfield& hf, const rcConfig& cfg) {
    Compact chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf, *chf)) return nullptr;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    return chf;
}

bool createTile(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const NavBuildSettings& s,
                DetourTileData& out) {
    std::vector<unsigned short> flags(static_cast<std::size_t>(pmesh.npolys), 0);
    for (int i = 0; i < pmesh.npolys; ++i) {
        if (pmesh.areas[i] == RC_WALKABLE_AREA) flags[static_cast<std::size_t>(i)] = kWalkFlag;
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = pmesh.cs;
    params.ch = pmesh.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &out.size)) return false;
    out.bytes.reset(data);
    out.polyCount = pmesh.npolys;
    return true;
}

// The soup as open space an agent fits in, shrunk by its radius and split into regions.
Compact voxelise(BuildContext& ctx, const NavGeometry& g, const rcConfig& cfg,
                 const std::vector<unsigned char>& areas) {
    Heightfield hf = rasterize(ctx, g, cfg, areas);
    if (!hf) return nullptr;
    return partition(ctx, *hf, cfg); // hf, the largest intermediate, is freed on return
}

const char* const kNothingFits =
    "nothing walkable: no floor is wide, flat and open enough for "
    "the agent";

PolyMesh buildPolygons(BuildContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg, std::string& error) {
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail(error, "nav mesh contour building failed", ctx), nullptr;
    if (cset->nconts == 0) return error = kNothingFits, nullptr;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail(error, "nav mesh polygon building failed", ctx), nullptr;
    if (pmesh->npolys == 0) return error = kNothingFits, nullptr;
    if (pmesh->nverts >= 0xffff)
        return error = "nav mesh has " + std::to_string(pmesh->nverts) +
                       " vertices, more than one tile holds; use a larger cell size",
               nullptr;
    return pmesh;
}

bool polygonise(BuildContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg, const NavBuildSettings& s,
                DetourTileData& out, std::string& error) {
    PolyMesh pmesh = buildPolygons(ctx, chf, cfg, error);
    if (!pmesh) return false;
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail(error, "nav mesh detail building failed", ctx);
    if (!createTile(*pmesh, *dmesh, s, out)) return fail(error, "nav mesh tile creation failed", ctx);
    return true;
}

} // namespace

bool buildDetourTile(const NavGeometry& geometry, const NavBuildSettings& settings, DetourTileData& out,
                     std::string& error) {
    out = DetourTileData{};
    if (!checkSettings(settings, error) || !checkGeometry(geometry, error)) return false;
    const rcConfig cfg = makeConfig(geometry, settings);
    if (!checkGrid(cfg, error)) return false;
    const std::vector<unsigned char> areas = markWalkable(geometry, settings.agentMaxSlope);
    if (!anyWalkable(areas))
        return error = "nothing walkable: every triangle is steeper than " +
                       std::to_string(static_cast<int>(settings.agentMaxSlope)) + " degrees",
               false;
    BuildContext ctx;
    Compact chf = voxelise(ctx, geometry, cfg, areas);
    if (!chf) return fail(error, "nav mesh voxelisation failed", ctx);
    return polygonise(ctx, *chf, cfg, settings, out, error);
}

} // namespace gk::nav
