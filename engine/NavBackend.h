#pragma once
// The navigation mesh behind the engine's agents: built from the scene's static geometry when a
// scene loads, answering paths and nearest points. No navigation-library type appears here.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gk {

// The walkable geometry of a scene as one triangle soup in world space.
struct NavGeometry {
    std::vector<glm::vec3> vertices;    // world space, metres
    std::vector<std::uint32_t> indices; // three per triangle
};

struct NavBuildSettings {
    float cellSize = 0.2f;       // horizontal voxel size, metres; default 0.2
    float cellHeight = 0.1f;     // vertical voxel size, metres; default 0.1
    float agentHeight = 1.8f;    // metres; default 1.8
    float agentRadius = 0.4f;    // metres; default 0.4
    float agentMaxClimb = 0.35f; // highest step, metres; default 0.35
    float agentMaxSlope = 45.0f; // degrees; default 45
};

class NavBackend {
public:
    virtual ~NavBackend() = default;

    // Replaces the mesh. Returns false with `error` filled when nothing walkable could be built.
    virtual bool build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error) = 0;
    virtual bool ready() const = 0;

    // The built mesh as bytes that load() takes back, for the bake cache; empty when there is
    // no mesh or the backend cannot save one.
    virtual std::vector<std::uint8_t> save() const { return {}; }

    // Replaces the mesh with one that save() wrote with the same settings. False with `error`
    // filled, and no mesh, when the bytes are not such a mesh.
    virtual bool load(const std::vector<std::uint8_t>& bytes, const NavBuildSettings& settings, std::string& error) {
        (void)bytes, (void)settings;
        error = "this navigation backend cannot load a baked mesh";
        return false;
    }

    // The nearest point on the mesh within `radius` of `point`; false when there is none.
    virtual bool nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const = 0;

    // The corners of the straight path from `start` to `end` (both first snapped to the mesh),
    // the last corner being the reachable point nearest to `end`. False when no path exists.
    virtual bool findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const = 0;
};

} // namespace gk
