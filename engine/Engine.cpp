#include "engine/Engine.h"

#include "engine/Audio.h"
#include "engine/NavWorld.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "engine/SceneLoader.h"
#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <thread>

namespace gk {

Engine::Engine(EngineSetup setup)
    : dataDir_(std::move(setup.dataDir)), headless_(setup.headless) {
    Registry::get();
    // Before anything can log: what the store finds at start must reach the player.
    if (setup.echo) log_.setEcho(setup.echoLevel, std::move(setup.echo));
    if (!setup.store) setup.store = std::make_unique<MemoryStoreBackend>();
    store_ = std::make_unique<SettingsStore>(std::move(setup.store),
                                             [this](const StoreNews& news) { tellStoreNews(news); });
    physics_ = std::make_unique<PhysicsWorld>(*this, std::move(setup.physics));
    nav_ = std::make_unique<NavWorld>(*this, std::move(setup.nav));
    audio_ = std::make_unique<Audio>(std::move(setup.audio));
    analytics_.setBackend(std::move(setup.analytics));
    events_ = std::make_unique<EventSystem>(*this);
    notices_ = std::move(setup.notices);
    system_ = std::move(setup.system);
    std::ifstream in(dataDir_ + "/settings.json");
    if (!in) return;
    try {
        auto j = nlohmann::json::parse(in, nullptr, true, true);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_string()) settings_[it.key()] = it.value().get<std::string>();
    } catch (const std::exception& e) {
        log_.error("settings.json: " + std::string(e.what()));
    }
}

Engine::~Engine() {
    if (scene_) {
        scene_->shutdown();
        scene_.reset();
    }
    store_->flush(true);
}

void Engine::tellStoreNews(const StoreNews& news) {
    switch (news.kind) {
    case StoreNews::Fault:
        log_.error("settings store: " + news.log);
        return;
    case StoreNews::Unsaved:
        if (!news.log.empty()) log_.error("settings store: " + news.log);
        reportUnsaved(news.reason);
        return;
    case StoreNews::SavingAgain:
        log_.info("settings store: progress is saved again");
        showNotice("Progress is saved again", kStoreNoticeSeconds);
        return;
    case StoreNews::SetAside:
        log_.error("settings store: " + news.log);
        showNotice("Damaged save set aside; starting a new game", kStoreNoticeSeconds);
        return;
    }
}

void Engine::reportUnsaved(const std::string& reason) {
    std::string text = "Progress cannot be saved: " + reason;
    log_.error(text);
    showNotice(text, kStoreNoticeSeconds);
}

std::string Engine::setting(const std::string& key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? std::string() : it->second;
}

bool Engine::loadBuildList(std::string& error) {
    std::string path = dataDir_ + "/build.json";
    std::ifstream in(path);
    if (!in) { error = path + ": cannot read the build list"; return false; }
    try {
        auto j = nlohmann::json::parse(in, nullptr, true, true);
        if (!j.contains("scenes") || !j["scenes"].is_array()) throw std::runtime_error("expected a list \"scenes\"");
        build_.clear();
        for (const auto& s : j["scenes"]) {
            if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() || !s["file"].is_string())
                throw std::runtime_error("each scene needs a \"name\" and a \"file\"");
            build_.push_back(BuildEntry{s["name"].get<std::string>(), s["file"].get<std::string>()});
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (build_.empty()) { error = path + ": the build list is empty"; return false; }
    return true;
}

int Engine::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SceneData> Engine::readScene(int buildIndex, std::string& error, std::atomic<float>* progress) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        error = "no scene with build index " + std::to_string(buildIndex);
        return nullptr;
    }
    return SceneLoader::read(dataDir_, build_[static_cast<size_t>(buildIndex)].file, error, progress);
}

bool Engine::openData(std::shared_ptr<SceneData> data, int buildIndex, std::string& error) {
    auto next = std::make_unique<Scene>(*this, build_[static_cast<size_t>(buildIndex)].name, buildIndex);
    if (!SceneLoader::instantiate(*data, *next, error)) return false;
    store_->flush();
    if (scene_) {
        scene_->shutdown();
        scene_.reset();
    }
    events_->clear();
    pendingLoad_.reset();
    scene_ = std::move(next);
    log_.info("scene " + scene_->name() + " loaded");
    scene_->awakeAll();
    nav_->build(*scene_);
    return true;
}

bool Engine::openScene(int buildIndex, std::string& error) {
    auto data = readScene(buildIndex, error, nullptr);
    return data && openData(std::move(data), buildIndex, error);
}

bool Engine::openScene(const std::string& name, std::string& error) {
    int index = buildIndexOf(name);
    if (index < 0) { error = "no scene named \"" + name + "\" in the build list"; return false; }
    return openScene(index, error);
}

void Engine::loadScene(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) { log_.error("load scene: no scene named \"" + name + "\" in the build list"); return; }
    pendingLoad_ = index;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        log_.error("load scene: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        log_.error("load scene: no scene with build index " + std::to_string(buildIndex));
        return load;
    }
    async_ = load;
    std::string scenes = dataDir_;
    std::string file = build_[static_cast<size_t>(buildIndex)].file;
    // The reader holds its own reference, so it may outlive the request.
    std::thread([load, scenes, file] {
        std::string error;
        auto data = SceneLoader::read(scenes, file, error, &load->read_);
        load->data_ = std::move(data);
        load->error_ = error;
        load->parsed_.store(true);
    }).detach();
    return load;
}

void Engine::pollAsync() {
    if (!async_) return;
    AsyncLoad& a = *async_;
    if (!a.parsed_.load()) {
        // Reading and checking the file is the way to the hold point at 0.9.
        a.progress_.store(std::min(0.89f, 0.9f * a.read_.load()));
        return;
    }
    if (!a.data_) {
        log_.error("load scene: " + a.error_);
        async_.reset();
        return;
    }
    a.progress_.store(0.9f);
    if (!a.allowSceneActivation) return;
    auto load = async_;
    async_.reset();
    std::string error;
    if (!openData(load->data_, load->buildIndex_, error)) { log_.error("load scene: " + error); return; }
    load->progress_.store(1.0f);
    load->done_.store(true);
}

void Engine::setQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = std::clamp(level, 0, kQualityLevels - 1);
    log_.info("quality level " + std::to_string(quality_) + (applyExpensiveChanges ? " (applied now)" : ""));
}

void Engine::quit() {
    quitRequested_ = true;
    store_->flush(true);
    log_.info("quit requested");
    if (!headless_ && system_) system_->quit();
}

namespace {

bool webAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        std::string prefix(p);
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

bool Engine::openUrl(const std::string& url) {
    if (!webAddress(url)) {
        log_.warning("open URL refused (only http and https addresses): \"" + url + "\"");
        return false;
    }
    log_.info("open URL " + url);
    if (!headless_ && system_) system_->openUrl(url);
    return true;
}

void Engine::showNotice(const std::string& text, float seconds) {
    noticeText_ = text;
    noticeUntil_ = time_.unscaledTime + seconds;
}

void Engine::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void Engine::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        tasks.swap(posted_);
    }
    for (auto& t : tasks) {
        try {
            t();
        } catch (const std::exception& e) {
            log_.error(std::string("service callback: ") + e.what());
        }
    }
}

void Engine::fault(Component& c, const char* what, const std::string& message) {
    std::string where = c.object().path();
    log_.error(where + ": " + c.typeName() + "." + what + ": " + message);
}

void Engine::physicsSteps() {
    if (time_.deltaTime <= 0.0f) return;
    physicsClock_ += time_.deltaTime;
    int steps = 0;
    // A little slack so a 60 Hz frame rate does not drift between one and two steps.
    while (physicsClock_ >= time_.fixedDeltaTime - 1e-6 && steps < time_.maxStepsPerFrame && scene_) {
        physics_->step(time_.fixedDeltaTime);
        physicsClock_ -= time_.fixedDeltaTime;
        ++steps;
    }
    if (steps == time_.maxStepsPerFrame) physicsClock_ = std::min<double>(physicsClock_, time_.fixedDeltaTime);
}

void Engine::startPass() {
    forEachActive([&](Component& c) {
        if (c.started_ || !c.enabled_) return;
        c.started_ = true;
        call(c, "start", [&] { c.start(); });
    });
}

void Engine::updatePass() {
    forEachActive([&](Component& c) {
        if (c.started_ && c.enabled_) call(c, "update", [&] { c.update(); });
    });
}

void Engine::sequencePass() {
    forEachActive([&](Component& c) {
        if (!c.sequences_.empty()) c.resumeDue(time_.time, time_.frameCount);
    });
}

void Engine::lateUpdatePass() {
    forEachActive([&](Component& c) {
        if (c.started_ && c.enabled_) call(c, "lateUpdate", [&] { c.lateUpdate(); });
    });
}

void Engine::endOfFrame() {
    if (scene_) {
        scene_->destroyDue(time_.time);
        scene_->removeDestroyed();
    }
    store_->flush();
    pollAsync();
    if (!pendingLoad_) return;
    int index = *pendingLoad_;
    pendingLoad_.reset();
    std::string error;
    if (!openScene(index, error)) log_.error("load scene: " + error);
}

void Engine::frame(float realDeltaTime) {
    float scale = std::max(0.0f, time_.timeScale);
    time_.unscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * scale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
    SequenceClock::now = time_.time;
    SequenceClock::frame = time_.frameCount;
    audio_->backend().update(time_.unscaledDeltaTime);

    runPosted();
    physicsSteps();
    events_->process(input_.beginFrame());
    startPass();
    updatePass();
    sequencePass();
    lateUpdatePass();
    renderPass();
    endOfFrame();
}

} // namespace gk
