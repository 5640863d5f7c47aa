#pragma once
// The engine's side of navigation: the mesh of the scene's static solid box colliders, made when
// a scene loads and again at the end of its first frame if one of them was shown or hidden as the
// components started (the rocks already blown away), or at the end of any frame in which a
// NavObstacle was shown or hidden (the rocks blowing up); it answers nearest-point and path
// queries. Without a backend nothing is walkable and every query fails.
//
// Building a village's mesh takes tens of milliseconds, so built meshes are baked into a cache
// folder, one file per scene and geometry: NAME-HASH.nav, HASH being a hash of the static
// geometry and the build settings. A scene whose geometry is unchanged loads its bake in a few
// milliseconds; a stale or damaged bake is rebuilt with a log line; a cache folder that cannot be
// written is logged once and the mesh is built at each load. A shipped folder (the bakes a build
// step made for the game's own scenes, `gorrak --bake-navigation`) is read before the cache and
// never written, so a read-only install still opens its scenes from a bake.

#include "engine/NavBackend.h"

#include <cstdint>
#include <filesystem>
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

    // Collects static, solid box colliders of active objects and loads or builds the mesh.
    void build(Scene& scene);
    // At the end of a frame: in the scene's first, builds again when static geometry was shown
    // or hidden in it; in any, when a rebuild was asked for.
    void refresh(Scene& scene);
    // Called by colliders when a static solid one is enabled or disabled.
    void staticGeometryChanged() { changed_ = true; }
    // Builds again at the end of this frame, whichever frame it is (a NavObstacle shown or hidden).
    void rebuildAtFrameEnd() { requested_ = true; }

    bool ready() const { return backend_ && backend_->ready(); }
    bool nearestPoint(const glm::vec3& point, float radius, glm::vec3& out) const;
    bool findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const;
    NavBuildSettings settings;

    // Where bakes are kept; empty (the default) keeps none.
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    // Bakes shipped with the game, read first and never written; empty (the default): none.
    void setShippedFolder(std::filesystem::path folder) { shippedFolder_ = std::move(folder); }
    const std::filesystem::path& shippedFolder() const { return shippedFolder_; }

    // How the last mesh came: loaded from a bake, or built.
    enum class Source { None, Baked, Built };
    Source lastSource() const { return lastSource_; }
    // The bake the last mesh was loaded from or saved to; empty when it is in no file.
    const std::filesystem::path& lastBakeFile() const { return lastBakeFile_; }

    static NavGeometry collect(Scene& scene);
    // The cache key: geometry and settings, so a change in either makes a new bake.
    static std::uint64_t hashOf(const NavGeometry& geometry, const NavBuildSettings& settings);

private:
    void make(Scene& scene);
    bool loadBake(const std::filesystem::path& file, std::uint64_t hash);
    bool saveBake(const std::filesystem::path& file, std::uint64_t hash, const std::string& scene);
    void logStale(const std::string& scene);

    Engine& engine_;
    std::unique_ptr<NavBackend> backend_;
    std::filesystem::path cacheFolder_;
    std::filesystem::path shippedFolder_;
    std::filesystem::path lastBakeFile_;
    Source lastSource_ = Source::None;
    bool changed_ = false;
    bool requested_ = false;
    int framesSinceLoad_ = 0;
    bool cacheWarned_ = false;
};

} // namespace gk
