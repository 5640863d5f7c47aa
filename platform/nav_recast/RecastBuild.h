#pragma once
// Internal: turns a scene's triangle soup into Detour tile data. Used by RecastNav.cpp only.

#include "engine/NavBackend.h"

#include <memory>
#include <string>

namespace gk::nav {

// Frees memory that Detour allocated (the tile data until a nav mesh takes it over).
struct DetourFree {
    void operator()(unsigned char* data) const;
};

struct DetourTileData {
    std::unique_ptr<unsigned char, DetourFree> bytes; // dtCreateNavMeshData output; default null
    int size = 0;                                     // bytes; default 0
    int polyCount = 0;                                // polygons in the tile; default 0
};

// Checks the input, voxelises it with the settings and builds one Detour tile covering the whole
// soup. False with `error` filled when the input is bad or nothing walkable remains.
bool buildDetourTile(const NavGeometry& geometry, const NavBuildSettings& settings, DetourTileData& out,
                     std::string& error);

} // namespace gk::nav
