#pragma once
// Bake files forged as a hostile program would: the tile inside changed, and the bake's checksum
// made to match, so that only a check of the tile itself can tell.

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace gk::test {

// The bake's checksum as the game writes it: FNV-1a over the bytes after its header.
inline std::uint64_t bakeChecksum(const std::string& bake, std::size_t from) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = from; i < bake.size(); ++i) h = (h ^ static_cast<unsigned char>(bake[i])) * 1099511628211ull;
    return h;
}

enum class Forgery { PolygonOf200Corners, NanVertex };

// Offsets in Detour's layout: the tile after the bake's 40-byte header (its checksum at 32), the
// tile's first vertex after its own 100-byte header (the vertex count at 28), each polygon 32
// bytes with its corner count at 30.
inline std::string forgedBake(std::string bake, Forgery forgery) {
    constexpr std::size_t tile = 40;
    std::int32_t vertCount = 0;
    std::memcpy(&vertCount, &bake[tile + 28], 4);
    if (forgery == Forgery::NanVertex) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(&bake[tile + 100 + 4], &nan, 4);
    } else {
        bake[tile + 100 + static_cast<std::size_t>(vertCount) * 12 + 30] = static_cast<char>(200);
    }
    const std::uint64_t sum = bakeChecksum(bake, tile);
    std::memcpy(&bake[32], &sum, 8);
    return bake;
}

} // namespace gk::test
