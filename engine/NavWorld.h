#pragma once
// The engine's side of navigation: builds the mesh from the scene's static solid colliders when
// a scene starts, and answers nearest-point and path queries. Without a backend nothing is
// walkable and every query fails.

#include "engine/NavBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Engine;
class Scene;

class NavWorld {
public:
    NavWorld(Engine& engine, std::unique_ptr<NavBackend> backend);
    ~NavWorld();

    // Collects static, solid box colliders of active objects and builds the mesh.
    void build(Scene& scene);
    bool ready() const { return backend_ && backend_->ready(); }
    bool nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const;
    bool findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const;
    NavBuildSettings settings;

    static NavGeometry collect(Scene& scene);

private:
    Engine& engine_;
    std::unique_ptr<NavBackend> backend_;
};

} // namespace gk
