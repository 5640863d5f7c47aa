#pragma once
// A small world for engine tests: scene files written to a temporary folder, an engine on a
// memory store, and helpers to run frames.

#include "engine/Engine.h"
#include "engine/Registry.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace gk::test {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    // Writes `text` as `file` in the data folder.
    void write(const std::string& file, const std::string& text);
    // Writes a build list of the given scene files, named after them without ".json".
    void build(const std::vector<std::string>& files);
    // Creates the engine (after the files are written); `backend` defaults to memory.
    Engine& start(std::unique_ptr<StoreBackend> backend = nullptr, std::unique_ptr<PhysicsBackend> physics = nullptr,
                  std::unique_ptr<NavBackend> nav = nullptr);
    // Writes a one-scene build with `objectsJson` as the object list and opens it.
    Engine& open(const std::string& objectsJson, std::unique_ptr<PhysicsBackend> physics = nullptr);

    void frames(int n, float dt = 1.0f / 60.0f);
    SceneObject& object(const std::string& id);
    template <class T> T& component(const std::string& id) {
        T* c = object(id).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + id);
        return *c;
    }

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

} // namespace gk::test
