#include "engine/NavWorld.h"

#include "engine/Collider.h"
#include "engine/Engine.h"

namespace gk {

NavWorld::NavWorld(Engine& engine, std::unique_ptr<NavBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

NavWorld::~NavWorld() = default;

namespace {

void addBox(NavGeometry& g, const mat4& world, const vec3& center, const vec3& size) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        g.vertices.push_back(vec3(world * vec4(center + corner, 1.0f)));
    }
    // Six faces, two triangles each, wound so their normals point outwards.
    static const std::uint32_t faces[36] = {
        0, 2, 1, 1, 2, 3,  4, 5, 6, 5, 7, 6,  0, 1, 4, 1, 5, 4,
        2, 6, 3, 3, 6, 7,  0, 4, 2, 2, 4, 6,  1, 3, 5, 3, 7, 5};
    for (std::uint32_t i : faces) g.indices.push_back(base + i);
}

} // namespace

NavGeometry NavWorld::collect(Scene& scene) {
    NavGeometry g;
    for (BoxCollider* b : scene.findObjectsOfType<BoxCollider>()) {
        if (b->isTrigger || !b->enabled() || b->motion() != Motion::Static) continue;
        addBox(g, b->transform().worldMatrix(), b->center, b->size);
    }
    return g;
}

void NavWorld::build(Scene& scene) {
    if (!backend_) return;
    NavGeometry g = collect(scene);
    std::string error;
    // A failed build drops the old mesh, so a scene without ground never walks the last one's.
    bool built = backend_->build(g, settings, error);
    if (!built && !g.indices.empty()) engine_.log().warning("navigation: " + error);
}

bool NavWorld::nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const {
    return ready() && backend_->nearestPoint(point, radius, out);
}

bool NavWorld::findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    return ready() && backend_->findPath(start, end, corners);
}

} // namespace gk
