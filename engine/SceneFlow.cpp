#include "engine/SceneFlow.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/NavWorld.h"
#include "engine/SceneLoader.h"
#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <thread>

namespace gk {

SceneFlow::SceneFlow(Engine& engine) : engine_(engine) {}

SceneFlow::~SceneFlow() {
    joinReaders();
    close();
}

void SceneFlow::close() {
    if (!scene_) return;
    scene_->shutdown();
    scene_.reset();
}

bool SceneFlow::loadBuildList(std::string& error) {
    constexpr std::size_t kMaxBuildListBytes = 1u << 20;
    std::string path = engine_.dataDir() + "/build.json";
    std::string text, why;
    if (readRegularFile(path, kMaxBuildListBytes, text, why) != FileRead::Ok) {
        error = path + ": cannot read the build list: it " + why;
        return false;
    }
    std::vector<BuildEntry> build;
    try {
        auto j = nlohmann::json::parse(text, nullptr, true, true);
        if (!j.contains("scenes") || !j["scenes"].is_array()) throw std::runtime_error("expected a list \"scenes\"");
        for (const auto& s : j["scenes"]) {
            if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() ||
                !s["file"].is_string())
                throw std::runtime_error("each scene needs a \"name\" and a \"file\"");
            BuildEntry entry{s["name"].get<std::string>(), s["file"].get<std::string>()};
            // Scenes load by name: a second of one name would never be the one loaded.
            for (size_t i = 0; i < build.size(); ++i)
                if (build[i].name == entry.name)
                    throw std::runtime_error("scenes " + std::to_string(i) + " and " + std::to_string(build.size()) +
                                             " are both named \"" + entry.name + "\"");
            if (!staysInside(entry.file))
                throw std::runtime_error("the scene file \"" + entry.file + "\" is outside the data folder");
            build.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (build.empty()) {
        error = path + ": the build list is empty";
        return false;
    }
    build_ = std::move(build);
    return true;
}

int SceneFlow::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneFlow::known(int buildIndex) const { return buildIndex >= 0 && buildIndex < static_cast<int>(build_.size()); }

std::shared_ptr<SceneData> SceneFlow::read(int buildIndex, std::string& error) {
    if (!known(buildIndex)) {
        error = "no scene with build index " + std::to_string(buildIndex);
        return nullptr;
    }
    return SceneLoader::read(engine_.dataDir(), build_[static_cast<size_t>(buildIndex)].file, error, nullptr);
}

// The switch: the new scene is built in full first, so a load error leaves the old one running.
// Then the settings are written, the old scene is shut down (onDisable, onDestroy) and the new
// one wakes (awake, onEnable) and gets its navigation mesh; its start comes in its first frame.
bool SceneFlow::activate(std::shared_ptr<SceneData> data, int buildIndex, std::string& error) {
    auto next = std::make_unique<Scene>(engine_, build_[static_cast<size_t>(buildIndex)].name, buildIndex);
    if (!SceneLoader::instantiate(*data, *next, error)) return false;
    engine_.store().flush();
    close();
    engine_.events().clear();
    pending_.reset();
    // A background load the old scene asked for and never activated goes with it.
    async_.reset();
    scene_ = std::move(next);
    engine_.log().info("scene " + scene_->name() + " loaded");
    scene_->awakeAll();
    engine_.nav().build(*scene_);
    return true;
}

bool SceneFlow::open(int buildIndex, std::string& error) {
    auto data = read(buildIndex, error);
    return data && activate(std::move(data), buildIndex, error);
}

bool SceneFlow::open(const std::string& name, std::string& error) {
    int index = buildIndexOf(name);
    if (index < 0) {
        error = "no scene named \"" + name + "\" in the build list";
        return false;
    }
    return open(index, error);
}

void SceneFlow::failed(const std::string& error) {
    constexpr float kNoticeSeconds = 12.0f;
    engine_.log().error("load scene: " + error);
    engine_.showNotice("The scene cannot be loaded: " + SceneLoader::brief(error), kNoticeSeconds);
}

void SceneFlow::load(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        failed("no scene named \"" + name + "\" in the build list");
        return;
    }
    pending_ = index;
}

void SceneFlow::load(int buildIndex) {
    if (!known(buildIndex)) {
        failed("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneFlow::loadAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex_ = buildIndex;
    if (!known(buildIndex)) {
        failed("no scene with build index " + std::to_string(buildIndex));
        return load;
    }
    joinFinishedReaders();
    async_ = load;
    std::string dataDir = engine_.dataDir();
    std::string file = build_[static_cast<size_t>(buildIndex)].file;
    // The reader writes only into its own load, and sets `parsed_` last: what it wrote is seen by
    // the main loop once `parsed_` reads true.
    auto reader = [load, dataDir, file] {
        std::string error;
        auto data = SceneLoader::read(dataDir, file, error, &load->read_);
        load->data_ = std::move(data);
        load->error_ = error;
        load->parsed_.store(true);
    };
    // Without threads the file is read here, within the frame; the load still waits at 0.9
    // until its activation is allowed.
    if (!engine_.threads()) {
        reader();
        return load;
    }
    readers_.push_back(Reader{load, std::thread(reader)});
    return load;
}

// A finished reader has only its return left, so joining it does not hold up the frame.
void SceneFlow::joinFinishedReaders() {
    for (auto it = readers_.begin(); it != readers_.end();) {
        if (!it->load->parsed_.load()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = readers_.erase(it);
    }
}

void SceneFlow::joinReaders() {
    for (Reader& r : readers_) r.thread.join();
    readers_.clear();
}

void SceneFlow::pollAsync() {
    if (!async_) return;
    AsyncLoad& a = *async_;
    if (!a.parsed_.load()) {
        // Reading and checking the file is the way to the hold point at 0.9.
        a.progress_.store(std::min(0.89f, 0.9f * a.read_.load()));
        return;
    }
    if (!a.data_) {
        failed(a.error_);
        async_.reset();
        return;
    }
    a.progress_.store(0.9f);
    if (!a.allowSceneActivation) return;
    auto load = std::move(async_);
    std::string error;
    if (!activate(load->data_, load->buildIndex_, error)) {
        failed(error);
        return;
    }
    load->progress_.store(1.0f);
    load->done_.store(true);
}

void SceneFlow::endOfFrame() {
    joinFinishedReaders();
    pollAsync();
    if (!pending_) return;
    int index = *pending_;
    pending_.reset();
    std::string error;
    if (!open(index, error)) failed(error);
}

} // namespace gk
