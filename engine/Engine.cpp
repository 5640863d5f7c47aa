/*
 * Builds the services, runs the frame loop and reports faults in components. A frame advances the
 * clocks, runs posted tasks and physics steps, then takes input, makes the start, update, sequence
 * and late update passes, renders, and ends with the step where the scene may be replaced. The
 * passes walk lists that hookLists rebuilds when hooksDirty_ is set or the active scene has
 * changed, but not while passDepth_ shows that a pass is under way. Work from other threads enters
 * through post, which only queues it. While a takeover layer covers the screen, takenOverFrame
 * replaces the normal frame.
 */
#include "engine/Engine.h"

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/NavWorld.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace gk {

Engine::Engine(EngineSetup setup)
    : dataDir_(std::move(setup.dataDir)), headless_(setup.headless), threads_(setup.threads) {
    Registry::get();
    // Before anything can log: what the store finds at start must reach the player.
    if (setup.echo) log_.setEcho(setup.echoLevel, std::move(setup.echo));
    if (!setup.store) setup.store = std::make_unique<MemoryStoreBackend>();
    // Made in the constructor's body, when log_ and the notice members already exist, because the
    // store may send news while it is being built.
    store_ =
        std::make_unique<SettingsStore>(std::move(setup.store), [this](const StoreNews& news) { tellStoreNews(news); });
    physics_ = std::make_unique<PhysicsWorld>(*this, std::move(setup.physics));
    nav_ = std::make_unique<NavWorld>(*this, std::move(setup.nav));
    nav_->setCacheFolder(setup.navCacheDir);
    nav_->setShippedFolder(setup.navShippedDir);
    audio_ = std::make_unique<Audio>(std::move(setup.audio));
    analytics_.setBackend(std::move(setup.analytics));
    analytics_.setLog(&log_);
    analytics_.setPost([this](std::function<void()> task) { post(std::move(task)); });
    events_ = std::make_unique<EventSystem>(*this);
    notices_ = std::move(setup.notices);
    system_ = std::move(setup.system);
    takeStoredQuality();
    std::string text, why;
    FileRead read = readRegularFile(dataDir_ + "/settings.json", 1u << 20, text, why);
    if (read == FileRead::Missing) return;
    if (read != FileRead::Ok) {
        log_.error("settings.json " + why);
        return;
    }
    try {
        // Exceptions are on, to reach the catch below, and comments in the file are skipped. Only
        // text values are kept: an entry "a": 5 is passed over, and setting("a") then gives an
        // empty string.
        auto j = nlohmann::json::parse(text, nullptr, true, true);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.value().is_string()) settings_[it.key()] = it.value().get<std::string>();
    } catch (const std::exception& e) { log_.error("settings.json: " + std::string(e.what())); }
}

Engine::~Engine() {
    system_.reset(); // first: an opener's late report posts to this engine
    scenes_.close();
    // After the scene has closed, so that what its components store on their way out is written
    // too.
    store_->flush(true);
}

void Engine::tellStoreNews(const StoreNews& news) {
    switch (news.kind) {
        case StoreNews::Fault: log_.error("settings store: " + news.log); return;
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
        case StoreNews::Switched:
            log_.error("settings store: " + news.log);
            showNotice(news.reason, kStoreNoticeSeconds);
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

void Engine::setQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = std::clamp(level, 0, kQualityLevels - 1);
    // The player's choice, kept with their other settings for the next launch.
    store_->setInt(kQualityKey, quality_);
    log_.info("quality level " + std::to_string(quality_) + (applyExpensiveChanges ? " (applied now)" : ""));
}

void Engine::takeStoredQuality() {
    if (!store_->has(kQualityKey)) return;
    // Clamped in 64 bits: a stored number beyond an int must not wrap into the range.
    long long stored = std::clamp(store_->getInt(kQualityKey), 0LL, static_cast<long long>(kQualityLevels - 1));
    // An unclamped 4294967297 would turn into 1 in a 32-bit int; clamped, it is the top level.
    quality_ = static_cast<int>(stored);
}

void Engine::quit() {
    quitRequested_ = true;
    store_->flush(true);
    log_.info("quit requested");
    if (!headless_ && system_) system_->quit();
}

namespace {

// The scheme may be in upper or lower case, but something must follow it. A space or ASCII control
// character anywhere refuses the whole address, while bytes above 0x7f pass.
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
    // The failure report is posted rather than handled here, so the notice is set on the main loop
    // whichever thread reports. The return value says the address was accepted, not that a page
    // opened.
    if (!headless_ && system_) system_->openUrl(url, [this] { post([this] { browserFailed(); }); });
    return true;
}

// A button that opens a page must not look dead: the player is told there is no browser.
void Engine::browserFailed() {
    log_.warning("open URL: no browser could open the page");
    showNotice(kNoBrowserNotice, kUrlNoticeSeconds);
}

void Engine::applicationPause(bool paused) {
    if (paused == inBackground_) return;
    inBackground_ = paused;
    if (paused) flush();
    log_.info(paused ? "app to the background" : "app back from the background");
    forEachActive([&](Component& c) {
        if (c.enabled_) call(c, "onApplicationPause", [&] { c.onApplicationPause(paused); });
    });
}

void Engine::showNotice(const std::string& text, float seconds) {
    // There is one slot: a new notice replaces the current one along with its end time. Unscaled
    // time lets it run out even while timeScale is 0; set at 100 for 8 seconds, it ends at 108.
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
        // Swapping empties the queue under the lock and lets the tasks run outside it. A task may
        // therefore call post without a deadlock; what it adds waits for the next frame.
        tasks.swap(posted_);
    }
    for (auto& t : tasks) {
        try {
            t();
        } catch (const std::exception& e) { log_.error(std::string("service callback: ") + e.what()); }
    }
}

void Engine::fault(Component& c, const char* what, const std::string& message) {
    std::string where = c.object().path();
    log_.error(where + ": " + c.typeName() + "." + what + ": " + message);
}

void Engine::physicsSteps() {
    if (time_.deltaTime <= 0.0f) return;
    physicsClock_ += time_.deltaTime;
    // With a step of 0.02 and 0.05 on the clock, two steps run, if the cap allows them, and 0.01
    // stays for later frames.
    int steps = 0;
    // A little slack so a 60 Hz frame rate does not drift between one and two steps.
    while (physicsClock_ >= time_.fixedDeltaTime - 1e-6 && steps < time_.maxStepsPerFrame && activeScene()) {
        physics_->step(time_.fixedDeltaTime);
        physicsClock_ -= time_.fixedDeltaTime;
        ++steps;
    }
    // At the cap the backlog is cut to one step at most, so a slow frame does not burden the
    // following ones: 0.1 left over with a step of 0.02 becomes 0.02.
    if (steps == time_.maxStepsPerFrame) physicsClock_ = std::min<double>(physicsClock_, time_.fixedDeltaTime);
}

const Engine::HookLists& Engine::hookLists() {
    const Scene* scene = scenes_.active();
    // Lists being walked must not change, so during a pass the old ones are returned and
    // hooksDirty_ stays as it is for the next call outside it.
    if ((!hooksDirty_ && scene == hooksScene_) || passDepth_ > 0) return hooks_;
    hooksDirty_ = false;
    hooksScene_ = scene;
    for (auto* list :
         {&hooks_.unstarted, &hooks_.fixedUpdate, &hooks_.update, &hooks_.lateUpdate, &hooks_.onGui, &hooks_.sequences})
        list->clear();
    forEachActive([&](Component& c) {
        if (!c.sequences_.empty()) hooks_.sequences.push_back(&c);
        if (!c.started_) hooks_.unstarted.push_back(&c);
        if (!c.enabled_) return;
        if (c.hooks_ & kHookFixedUpdate) hooks_.fixedUpdate.push_back(&c);
        // Only started components update; those started since are added when the lists are
        // made again after the start pass.
        if (!c.started_) return;
        if (c.hooks_ & kHookUpdate) hooks_.update.push_back(&c);
        if (c.hooks_ & kHookLateUpdate) hooks_.lateUpdate.push_back(&c);
        if (c.hooks_ & kHookOnGui) hooks_.onGui.push_back(&c);
    });
    return hooks_;
}

void Engine::startPass() {
    // A start that shows another object starts that object's components in this frame too, as
    // the first frame in which they are active; a few rounds bound a chain of such starts.
    for (int round = 0; round < 8 && !hookLists().unstarted.empty(); ++round) {
        // If A's start shows B, the first round starts A, the lists are made again, and the second
        // round starts B.
        bool startedAny = false;
        forEachIn(hookLists().unstarted, [&](Component& c) {
            if (c.started_) return;
            // Marked before the call, so a start that throws is logged once and not tried again.
            c.started_ = startedAny = true;
            hooksDirty_ = true; // off the list of those due
            call(c, "start", [&] { c.start(); });
        });
        if (!startedAny) return;
    }
}

void Engine::updatePass() {
    forEachIn(hookLists().update, [&](Component& c) { call(c, "update", [&] { c.update(); }); });
}

void Engine::sequencePass() {
    // Sequences resume whether or not their component is enabled; only its object must be active.
    Scene* scene = scenes_.active();
    const std::vector<Component*>& list = hookLists().sequences;
    // This pass walks the list itself, since forEachIn can skip disabled components, and so must
    // raise passDepth_ itself to keep the list from being made again.
    ++passDepth_;
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        Component* c = list[i];
        if (scenes_.active() != scene) break;
        if (!c->object().activeInHierarchy() || c->sequences_.empty()) continue;
        c->resumeDue(time_.time, time_.frameCount);
        if (c->sequences_.empty()) hooksDirty_ = true;
    }
    --passDepth_;
}

void Engine::lateUpdatePass() {
    forEachIn(hookLists().lateUpdate, [&](Component& c) { call(c, "lateUpdate", [&] { c.lateUpdate(); }); });
}

void Engine::endOfFrame() {
    if (Scene* scene = activeScene()) {
        // Removal comes first so that nav_ refreshes without the removed objects;
        // scenes_.endOfFrame comes last because it may replace the scene used here.
        scene->destroyDue(time_.time);
        scene->removeDestroyed();
        nav_->refresh(*scene);
    }
    store_->flush();
    scenes_.endOfFrame();
}

// A frame under a full-screen layer: the game clock stands and the scene sees nothing; service
// reports still arrive, and the layer plays on real time.
void Engine::takenOverFrame() {
    // The frame counter and both running times are left alone, so waiting sequences do not come
    // due meanwhile.
    time_.unscaledDeltaTime = 0.0f;
    time_.deltaTime = 0.0f;
    runPosted();
    takeover_->frame(realFrameSeconds_, input_.beginFrame());
    view_.clear();
    view_.screen = glm::ivec2(input_.screenSize());
    if (takeover_ && takeover_->covering()) takeover_->draw(view_);
    store_->flush();
    scenes_.endOfFrame();
}

void Engine::frame(float realDeltaTime) {
    realFrameSeconds_ = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
    if (takenOver()) {
        audio_->backend().update(realFrameSeconds_);
        takenOverFrame();
        return;
    }
    // A negative timeScale counts as 0. With a real 0.02 and a scale of 0.5, time_.time gains 0.01
    // and unscaledTime 0.02; a long hitch adds no more than maximumDeltaTime to unscaledTime.
    float scale = std::max(0.0f, time_.timeScale);
    time_.unscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * scale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
    audio_->backend().update(time_.unscaledDeltaTime);

    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    runPosted();
    auto physicsBegin = Clock::now();
    physicsSteps();
    auto physicsEnd = Clock::now();
    events_->process(input_.beginFrame());
    startPass();
    updatePass();
    sequencePass();
    lateUpdatePass();
    renderPass();
    endOfFrame();
    frameCost_.physics = std::chrono::duration<double>(physicsEnd - physicsBegin).count();
    // The rest is the whole span less physics: 10 ms in all with 4 ms of physics gives 6.
    frameCost_.update = std::chrono::duration<double>(Clock::now() - begin).count() - frameCost_.physics;
}

} // namespace gk
