#pragma once
// Small level pieces for the navigation tests, as one triangle soup.

#include "engine/NavBackend.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace gk::test {

struct Box2 {
    float minX, minZ, maxX, maxZ; // metres
};

class SoupBuilder {
public:
    // A quad from four corners in order around its edge.
    SoupBuilder& quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = static_cast<std::uint32_t>(geometry_.vertices.size());
        geometry_.vertices.insert(geometry_.vertices.end(), {a, b, c, d});
        geometry_.indices.insert(geometry_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return *this;
    }

    SoupBuilder& floor(Box2 r, float y) {
        return quad({r.minX, y, r.minZ}, {r.minX, y, r.maxZ}, {r.maxX, y, r.maxZ}, {r.maxX, y, r.minZ});
    }

    // A closed box: four sides, top and bottom.
    SoupBuilder& box(Box2 r, float bottom, float top) {
        floor(r, top);
        floor(r, bottom);
        const glm::vec3 c[4] = {{r.minX, 0, r.minZ}, {r.minX, 0, r.maxZ}, {r.maxX, 0, r.maxZ}, {r.maxX, 0, r.minZ}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 a = c[i];
            const glm::vec3 b = c[(i + 1) % 4];
            quad({a.x, bottom, a.z}, {a.x, top, a.z}, {b.x, top, b.z}, {b.x, bottom, b.z});
        }
        return *this;
    }

    // A ramp rising along +x from (x0, y0) to (x1, y1), across z from z0 to z1.
    SoupBuilder& ramp(float x0, float y0, float x1, float y1, float z0, float z1) {
        return quad({x0, y0, z0}, {x0, y0, z1}, {x1, y1, z1}, {x1, y1, z0});
    }

    const NavGeometry& geometry() const { return geometry_; }

private:
    NavGeometry geometry_;
};

// A 120 x 120 m village: ground made of 4 m squares and 30 houses on a jittered 6 x 5 grid.
// `houses` receives the footprints.
inline NavGeometry village(std::vector<Box2>* houses = nullptr) {
    SoupBuilder soup;
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 30; ++j) {
            const float x = -60.0f + 4.0f * static_cast<float>(i);
            const float z = -60.0f + 4.0f * static_cast<float>(j);
            soup.floor({x, z, x + 4.0f, z + 4.0f}, 0.0f);
        }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(6.0f, 11.0f);
    std::uniform_real_distribution<float> jitter(-2.0f, 2.0f);
    std::uniform_real_distribution<float> height(3.0f, 7.0f);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j) {
            const float cx = -50.0f + 20.0f * static_cast<float>(i) + jitter(rng);
            const float cz = -48.0f + 24.0f * static_cast<float>(j) + jitter(rng);
            const float hx = size(rng) * 0.5f;
            const float hz = size(rng) * 0.5f;
            const Box2 footprint{cx - hx, cz - hz, cx + hx, cz + hz};
            soup.box(footprint, 0.0f, height(rng));
            if (houses) houses->push_back(footprint);
        }
    }
    return soup.geometry();
}

} // namespace gk::test
