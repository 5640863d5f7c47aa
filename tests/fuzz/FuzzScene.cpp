// Fuzz target: any bytes as a scene file, read and loaded into the engine with Bullet physics and
// Recast navigation, then a few frames played. A malformed file must end in one load error; a
// well-formed one must play. Prefabs come from the game's own scenes.

#include "app/Launch.h"
#include "engine/Engine.h"
#include "engine/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// One folder and one engine for the whole run: the scene file is rewritten for every input.
struct World {
    fs::path dir;
    std::unique_ptr<gk::Engine> engine;

    World() {
        std::string pattern = (fs::temp_directory_path() / "gorrak-fuzz-scene-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Fuzz", "file": "Fuzz.json"}]})";
        fs::create_directory_symlink(fs::path(GORRAK_SCENES) / "prefabs", dir / "prefabs");
        std::string error;
        engine = gk::createEngine(dir.string(), "", true, nullptr, error);
        if (!engine) std::abort();
    }
    ~World() {
        engine.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    {
        std::ofstream out(world.dir / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gk::Registry::get().resetShared();
    std::string error;
    if (!world.engine->openScene("Fuzz", error)) {
        if (error.empty()) std::abort(); // a refused load always says why
        return 0;
    }
    for (int i = 0; i < 3; ++i) world.engine->frame(1.0f / 60.0f);
    return 0;
}
