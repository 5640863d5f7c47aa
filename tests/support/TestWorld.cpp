/*
 * Builds a throwaway data folder and runs an engine on it. The constructor makes the folder, write
 * and build fill it, and start loads the build list from it; open does all of this for a single
 * scene and then enters it. Frames and object lookups use the engine, so they need start or open
 * first, and lookups also need an active scene. Setup failures throw, which ends the test with the
 * engine's own message.
 */
#include "tests/support/TestWorld.h"

#include <random>
#include <stdexcept>

namespace gk::test {

TestWorld::TestWorld() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("gorrak-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    Registry::get().resetShared();
}

TestWorld::~TestWorld() {
    // The engine goes first, while its data folder still exists. The error code below keeps a
    // failed removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TestWorld::write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file) << text;
}

void TestWorld::build(const std::vector<std::string>& files) {
    std::string list = "{\"scenes\": [";
    for (size_t i = 0; i < files.size(); ++i) {
        // Cuts at the last dot: "Test.json" gives the scene "Test". Without a dot, rfind returns
        // npos and the whole name stays.
        std::string name = files[i].substr(0, files[i].rfind('.'));
        list += (i ? ", " : "") + std::string("{\"name\": \"") + name + "\", \"file\": \"" + files[i] + "\"}";
    }
    write("build.json", list + "]}");
}

Engine& TestWorld::start(std::unique_ptr<StoreBackend> backend, std::unique_ptr<PhysicsBackend> physics,
                         std::unique_ptr<NavBackend> nav) {
    EngineSetup setup;
    setup.dataDir = dir_.string();
    setup.store = std::move(backend);
    setup.physics = std::move(physics);
    setup.nav = std::move(nav);
    engine_ = std::make_unique<Engine>(std::move(setup));
    std::string error;
    if (!engine_->loadBuildList(error)) throw std::runtime_error(error);
    return *engine_;
}

Engine& TestWorld::open(const std::string& objectsJson, std::unique_ptr<PhysicsBackend> physics) {
    write("Test.json", "{\"objects\": " + objectsJson + "}");
    build({"Test.json"});
    start(nullptr, std::move(physics));
    std::string error;
    // Index 0 is the one scene just listed.
    if (!engine_->openScene(0, error)) throw std::runtime_error(error);
    return *engine_;
}

void TestWorld::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
}

SceneObject& TestWorld::object(const std::string& id) {
    SceneObject* o = engine_->activeScene()->findById(id);
    if (!o) throw std::runtime_error("no object " + id);
    return *o;
}

} // namespace gk::test
