#pragma once
// The engine: owns the services, the active scene and the frame loop.
//
// Frame order (one call of `frame`):
//   1. queued service callbacks, then physics steps on the fixed clock with their reports
//   2. platform input into the input state, then UI pointer events (press, drag, release)
//   3. `start` of new components, `update`, due timed sequences, `lateUpdate`
//   4. cameras in depth order (onPreRender, draw, onPostRender), then the UI and `onGui` passes
//   5. end of frame: removed objects go, changed settings are written, a requested scene load
//      replaces the scene (its first frame is the next call)

#include "engine/Ads.h"
#include "engine/Analytics.h"
#include "engine/AudioBackend.h"
#include "engine/Component.h"
#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/NavBackend.h"
#include "engine/PhysicsBackend.h"
#include "engine/RenderView.h"
#include "engine/Scene.h"
#include "engine/SceneFlow.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gk {

class Camera;
class EventSystem;
class PhysicsWorld;
class NavWorld;
class Audio;

// A build without threads (the web build) defines GORRAK_THREADS as 0.
#ifndef GORRAK_THREADS
#define GORRAK_THREADS 1
#endif

struct EngineSetup {
    std::string dataDir;                         // scene files, build.json, settings.json
    std::unique_ptr<StoreBackend> store;         // default: memory only
    std::unique_ptr<PhysicsBackend> physics;     // optional: no colliders without it
    std::unique_ptr<NavBackend> nav;             // optional
    std::string navCacheDir;                     // baked navigation meshes; default: none kept
    std::string navShippedDir;                   // bakes shipped with the game, read only; default: none
    std::unique_ptr<AudioBackend> audio;         // default: silent, counts plays
    std::unique_ptr<AnalyticsBackend> analytics; // optional: events are still recorded
    std::unique_ptr<NoticeService> notices;      // optional: no notice without it
    std::unique_ptr<SystemServices> system;      // optional: URLs and quit are only logged
    bool headless = true;                        // log URL opens and quits instead of doing them
    bool threads = GORRAK_THREADS;               // background work (scene reads, services) on
                                                 // threads; false: on the main loop, for a
                                                 // build without threads (the web build's)
    std::function<void(const LogLine&)> echo;    // optional: log lines at or above `echoLevel`,
                                                 // from the first one (the store's start included)
    LogLevel echoLevel = LogLevel::Warning;
};

class Engine final : public EngineApi {
public:
    explicit Engine(EngineSetup setup);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() override { return log_; }
    Time& time() override { return time_; }
    Input& input() override { return input_; }
    SettingsStore& store() override { return *store_; }
    Analytics& analytics() override { return analytics_; }
    PhysicsWorld& physics() override { return *physics_; }
    NavWorld& nav() override { return *nav_; }
    Audio& audio() override { return *audio_; }
    EventSystem& events() { return *events_; }
    NoticeService* notices() override { return notices_.get(); }
    void setNotices(std::unique_ptr<NoticeService> notices) { notices_ = std::move(notices); }
    void setSystem(std::unique_ptr<SystemServices> system) { system_ = std::move(system); }
    // The ads service; null when the platform gives none (the ad controller logs it).
    AdsService* ads() override { return ads_.get(); }
    void setAds(std::unique_ptr<AdsService> ads) { ads_ = std::move(ads); }
    // A full-screen layer (a playing video) that, while it covers, takes the frames from the
    // scene; null for none. Not owned.
    void setTakeover(ScreenTakeover* takeover) { takeover_ = takeover; }
    bool takenOver() const { return takeover_ && takeover_->covering(); }
    RenderSettings& renderSettings() override { return renderSettings_; }
    bool headless() const { return headless_; }
    // Whether background work may run on threads of its own (EngineSetup::threads).
    bool threads() const { return threads_; }
    const std::string& dataDir() const { return dataDir_; }

    // Values of data/settings.json (store-page addresses, ad ids); "" when absent.
    std::string setting(const std::string& key) const override;
    // Replaces one of them for this run (tests, scenarios forcing an ads failure).
    void setSetting(const std::string& key, const std::string& value) { settings_[key] = value; }

    // The build list and the scene switches (engine/SceneFlow.h); the calls below are its
    // shorthands.
    SceneFlow& scenes() { return scenes_; }
    bool loadBuildList(std::string& error) { return scenes_.loadBuildList(error); }
    const std::vector<BuildEntry>& buildList() const { return scenes_.buildList(); }
    int buildIndexOf(const std::string& name) const { return scenes_.buildIndexOf(name); }
    // Opens a scene at once (start-up, tests). False with `error` naming file, object and field.
    bool openScene(const std::string& name, std::string& error) { return scenes_.open(name, error); }
    bool openScene(int buildIndex, std::string& error) { return scenes_.open(buildIndex, error); }
    // Requests a load at the end of this frame.
    void loadScene(const std::string& name) override { scenes_.load(name); }
    void loadScene(int buildIndex) override { scenes_.load(buildIndex); }
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex) override { return scenes_.loadAsync(buildIndex); }
    Scene* activeScene() const { return scenes_.active(); }

    // Quality levels 0..4; an index outside is clamped. The level chosen is kept in the store
    // under `kQualityKey` (a player's setting, which erasing the progress keeps) and is the level
    // of the next launch.
    int qualityLevel() const override { return quality_; }
    void setQualityLevel(int level, bool applyExpensiveChanges = true) override;
    // Takes the level the store holds, as a launch does (at construction); a scenario's store
    // preset comes after construction and before its first scene, which is its launch.
    void takeStoredQuality();
    void quit() override;
    bool quitRequested() const { return quitRequested_; }
    // Opens an http or https address; anything else is refused with a warning. When no browser
    // can show it, the player reads `kNoBrowserNotice` (at the start of a later frame).
    bool openUrl(const std::string& url) override;
    static constexpr const char* kNoBrowserNotice = "No web browser could be opened for this page";

    // Runs one frame of `realDeltaTime` seconds of real time.
    void frame(float realDeltaTime);
    // Thread-safe: `task` runs on the main loop at the start of the next frame.
    void post(std::function<void()> task);
    // Persists settings now (quit, going to the background), trying a store that failed at once.
    void flush() { store_->flush(true); }
    // Says once, in the log and on screen, that progress cannot be saved and why (the store's own
    // failures come here too).
    void reportUnsaved(const std::string& reason);
    // The platform reports the app going to the background or coming back: the settings are
    // written, and onApplicationPause reaches every active component at once.
    void applicationPause(bool paused);
    bool inBackground() const { return inBackground_; }

    // The frame's picture; filled only when `wantView` is set (a window, a screenshot).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    const RenderView& view() const { return view_; }

    // What the last frame cost, wall seconds: its physics steps, and the rest of it (events,
    // start, update, sequences, late update, the camera and interface passes, end of frame).
    struct FrameCost {
        double physics = 0.0;
        double update = 0.0;
    };
    const FrameCost& frameCost() const { return frameCost_; }
    bool wantView = false;
    // Immediate drawing from onGui: a full-screen texture at a depth (the fade overlay).
    void drawOverlay(const OverlayDraw& overlay) override { view_.overlays.push_back(overlay); }

    // The current short notice, for the desktop overlay (the notice service sets it).
    void showNotice(const std::string& text, float seconds);
    const std::string& noticeText() const { return noticeText_; }
    // Where the notice shown now goes, in screen pixels: the lowest of a few bands that covers
    // no control a player can reach (the lowest of all when each covers one); none when no
    // notice is shown.
    std::optional<Rect> noticeRect();

    // The components each per-frame pass visits, in scene order (objects as created, components
    // as added): only those of active objects, and for a hook only those whose class overrides
    // it, so a component that overrides nothing costs a frame nothing. Made again before the
    // next pass after anything was shown, hidden, enabled, disabled, added, started or removed.
    struct HookLists {
        std::vector<Component*> unstarted; // start is due
        std::vector<Component*> fixedUpdate;
        std::vector<Component*> update;
        std::vector<Component*> lateUpdate;
        std::vector<Component*> onGui;
        std::vector<Component*> sequences; // with timed sequences running
    };
    const HookLists& hookLists();

private:
    // The frame's own parts: they run hooks inside the guard and keep the pass lists.
    friend class Camera;
    friend class Component;
    friend class EventSystem;
    friend class PhysicsWorld;
    friend class Scene;
    friend class SceneObject;

    void hooksChanged() { hooksDirty_ = true; }
    // Calls `f` on the components of `list` that are still enabled on an active object of the
    // scene the pass began in.
    template <class F> void forEachIn(const std::vector<Component*>& list, F&& f);
    // Every component of active objects, in scene order (objects, then components).
    template <class F> void forEachActive(F&& f);
    // The active, enabled cameras, in the order they were shown.
    std::vector<Camera*>& cameras() { return cameras_; }
    // Calls a hook or handler inside the guard: a fault ends it, is logged, and the frame goes on.
    template <class F> void call(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (const MissingReference& e) { fault(c, what, e.what()); } catch (const std::exception& e) {
            fault(c, what, e.what());
        }
    }
    void fault(Component& c, const char* what, const std::string& message);
    static constexpr float kStoreNoticeSeconds = 8.0f; // how long a store notice stays on screen
    static constexpr float kUrlNoticeSeconds = 4.0f;   // how long the no-browser notice stays
    void tellStoreNews(const StoreNews& news);
    void browserFailed();
    void runPosted();
    void physicsSteps();
    void startPass();
    void updatePass();
    void sequencePass();
    void lateUpdatePass();
    void renderPass();
    void buildView();
    void endOfFrame();
    void takenOverFrame();

    std::string dataDir_;
    bool headless_;
    bool threads_;
    Log log_;
    Time time_;
    Input input_;
    Analytics analytics_;
    RenderSettings renderSettings_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavWorld> nav_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<NoticeService> notices_;
    std::unique_ptr<SystemServices> system_;
    std::unique_ptr<AdsService> ads_;
    ScreenTakeover* takeover_ = nullptr;
    float realFrameSeconds_ = 0.0f;
    std::map<std::string, std::string> settings_;
    double physicsClock_ = 0.0;
    int quality_ = kDefaultQualityLevel;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    Renderer* renderer_ = nullptr;
    RenderView view_;
    FrameCost frameCost_;
    HookLists hooks_;
    bool hooksDirty_ = true;
    int passDepth_ = 0;
    const Scene* hooksScene_ = nullptr;
    std::vector<Camera*> cameras_;
    std::string noticeText_;
    double noticeUntil_ = 0.0;
    // Last, so that the scene goes before the services it uses.
    SceneFlow scenes_{*this};
};

template <class F> void Engine::forEachIn(const std::vector<Component*>& list, F&& f) {
    Scene* scene = scenes_.active();
    if (!scene) return;
    // The lists are not made again while a pass runs. Until a hook shows, hides, enables or
    // disables something, every entry is known to be due; after that each is checked.
    ++passDepth_;
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (hooksDirty_ && (scenes_.active() != scene || !c->enabled_ || !c->object().activeInHierarchy())) {
            if (scenes_.active() != scene) break;
            continue;
        }
        f(*c);
    }
    --passDepth_;
}

template <class F> void Engine::forEachActive(F&& f) {
    Scene* active = scenes_.active();
    if (!active) return;
    Scene& scene = *active;
    const auto& objects = scene.objects();
    size_t count = objects.size();
    for (size_t i = 0; i < count && scenes_.active() == &scene; ++i) {
        SceneObject& o = *objects[i];
        if (!o.activeInHierarchy()) continue;
        const auto& components = o.components();
        size_t n = components.size();
        for (size_t j = 0; j < n; ++j) {
            if (!o.activeInHierarchy()) break;
            f(*components[j]);
        }
    }
}

} // namespace gk
