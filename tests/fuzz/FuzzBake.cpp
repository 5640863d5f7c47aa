// Fuzz target: any bytes as the navigation tile inside a bake (the bake's checksum only guards
// against damage, not forgery). The backend must refuse them or load a mesh that every query
// can walk: a tile that reaches Detour unchecked shows up here as a crash or a sanitizer report.

#include "platform/nav_recast/RecastNav.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    auto nav = gk::createRecastNav();
    std::string error;
    if (!nav->load(bytes, {}, error)) return 0;
    // The tile's bounds, where Detour's header keeps them (after fifteen 4-byte numbers and
    // the three agent sizes); queries go over and just outside them.
    float bmin[3], bmax[3];
    std::memcpy(bmin, data + 72, sizeof bmin);
    std::memcpy(bmax, data + 84, sizeof bmax);
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            points.emplace_back(bmin[0] + (bmax[0] - bmin[0]) * (i * 0.3f - 0.1f), (bmin[1] + bmax[1]) * 0.5f,
                                bmin[2] + (bmax[2] - bmin[2]) * (j * 0.3f - 0.1f));
    glm::vec3 nearest;
    std::vector<glm::vec3> corners;
    for (const glm::vec3& p : points) nav->nearestPoint(p, 3.0f, nearest);
    for (std::size_t i = 0; i < points.size(); i += 3)
        for (std::size_t j = 1; j < points.size(); j += 4) nav->findPath(points[i], points[j], corners);
    // Detour writes its links into the tile; the tile it keeps must pass the checks again.
    if (!gk::createRecastNav()->load(nav->save(), {}, error)) __builtin_trap();
    return 0;
}
