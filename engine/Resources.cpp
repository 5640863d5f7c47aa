#include "engine/Resources.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

#include <filesystem>

namespace gk {

SceneObject* placeResource(Scene& scene, const std::string& name) {
    Engine& engine = scene.host();
    const std::string file = "resources/" + name + ".json";
    std::error_code ec;
    // No resource of that name is no error; anything else in its place (a folder, a FIFO) is.
    if (!std::filesystem::exists(std::filesystem::path(engine.dataDir()) / file, ec)) return nullptr;
    std::string error;
    auto data = SceneLoader::read(engine.dataDir(), file, error);
    SceneObject* root = data ? SceneLoader::place(*data, scene, "resource:" + name, error) : nullptr;
    if (!root) {
        engine.log().error("resource " + name + " not placed: " + error);
        engine.showNotice("Part of the scene cannot be loaded: " + SceneLoader::brief(error), 12.0f);
    }
    return root;
}

} // namespace gk
