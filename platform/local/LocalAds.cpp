/*
 * Stands in for a video ad service inside the game, covering the screen with a trailer it draws
 * itself. A handle asks for a load, which is answered through its callbacks once a configurable
 * delay has passed, and a loaded handle can then be shown once. While it plays, frame() advances
 * the time, grants the reward and watches for the close button, and draw() paints the picture from
 * that same elapsed time. Reports to the game go through deliver(), which posts them to the engine
 * instead of calling back from within the request.
 */
#include "platform/local/LocalAds.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>

namespace gk {

// Must be owned by a shared_ptr, as load() and show() pass shared_from_this() on. The ads_
// reference owns nothing, so the LocalAds has to outlive any call made through the handle.
class LocalAds::Video final : public VideoAd, public std::enable_shared_from_this<Video> {
public:
    // Moves forward only: New, Loading, Loaded, Used. A failed load goes from Loading straight to
    // Used, and nothing leads back to New, so each handle serves for one load and one show.
    enum class State { New, Loading, Loaded, Used };

    Video(LocalAds& ads, std::string unitId, bool rewarded)
        : ads_(ads), unitId(std::move(unitId)), rewarded(rewarded) {}

    void load(const AdRequest& request) override { ads_.startLoad(shared_from_this(), request); }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override { ads_.startShow(shared_from_this()); }

    LocalAds& ads_;
    const std::string unitId;
    const bool rewarded;
    State state = State::New;
};

namespace {

// A report for a handle the game may have let go: it is dropped then, and the handle is held
// for as long as its handler runs (a close handler replaces the very handle it belongs to).
template <class F> std::function<void()> toVideo(const std::shared_ptr<LocalAds::Video>& video, F&& f) {
    std::weak_ptr<LocalAds::Video> weak = video;
    return [weak, f = std::forward<F>(f)] {
        if (auto v = weak.lock()) f(*v);
    };
}

} // namespace

LocalAds::LocalAds(Engine& engine) : engine_(engine) { engine_.setTakeover(this); }

// Withdraws the pointer the constructor registered, so the engine does not keep the address of a
// destroyed object.
LocalAds::~LocalAds() { engine_.setTakeover(nullptr); }

// Accepts a finite number of zero or more with nothing after it: "2.5" gives 2.5, while "2.5s",
// "-1" and "inf" log a warning and give the fallback. An empty setting gives the fallback
// silently.
double LocalAds::setting(const char* key, double fallback) const {
    std::string text = engine_.setting(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0.0) {
        engine_.log().warning(std::string("ads: setting ") + key + " is not a number of seconds: \"" + text +
                              "\"; using the default");
        return fallback;
    }
    return v;
}

// Engine time plus the seconds frame() counted while a video was up. Due times must be compared on
// this clock, not on the engine's time alone.
double LocalAds::clock() const { return engine_.time().unscaledTime + coveredSeconds_; }

// Waits by posting itself again until the clock reaches the due time, so nothing blocks. The 1e-9
// allows for rounding in summed times. The posted function holds a bare this, so it needs the
// object alive when it runs.
void LocalAds::deliver(double due, std::function<void()> report) {
    engine_.post([this, due, report = std::move(report)]() mutable {
        if (clock() + 1e-9 < due) {
            deliver(due, std::move(report));
            return;
        }
        report();
    });
}

void LocalAds::initialize(const std::string& appId, std::function<void(const std::string& status)> done) {
    std::string status = appId.empty() ? "Missing app id" : "Ready";
    initialized_ = !appId.empty();
    engine_.log().info("ads: initialise app " + (appId.empty() ? std::string("(none)") : appId) +
                       " in test mode: " + status);
    if (done) deliver(clock(), [done, status] { done(status); });
}

std::shared_ptr<VideoAd> LocalAds::createRewarded(const std::string& unitId) {
    return std::make_shared<Video>(*this, unitId, true);
}

std::shared_ptr<VideoAd> LocalAds::createInterstitial(const std::string& unitId) {
    return std::make_shared<Video>(*this, unitId, false);
}

void LocalAds::startLoad(const std::shared_ptr<Video>& video, const AdRequest& request) {
    // A repeated load is refused without touching the state: a handle that is already Loaded stays
    // showable.
    if (video->state != Video::State::New) {
        deliver(clock(), toVideo(video, [](Video& v) {
                    if (v.onFailedToLoad) v.onFailedToLoad("A video handle loads once; create a new one");
                }));
        return;
    }
    video->state = Video::State::Loading;
    std::string devices;
    for (const auto& d : request.testDevices) devices += (devices.empty() ? "" : ", ") + d;
    engine_.log().info("ads: loading " + std::string(video->rewarded ? "rewarded" : "full-screen") +
                       " video for unit " + video->unitId +
                       " (test devices: " + (devices.empty() ? std::string("none") : devices) + ")");
    // Read on the main loop: settings are not for the worker to touch.
    std::string force = engine_.setting("adsForce");
    double due = clock() + setting("adsLoadSeconds", 0.5);
    std::weak_ptr<Video> weak = video;
    std::string unit = video->unitId;
    // The fetch runs on a worker; its answer is taken on the main loop at the due time (waiting
    // for the worker if it is late, so a run with a fixed frame time is the same every time).
    // Without threads (the web build) the fetch runs on the main loop when its answer is due.
    auto policy = engine_.threads() ? std::launch::async : std::launch::deferred;
    // An empty unit id wins over the forced outcomes. The future is shared because std::function
    // needs a copyable callable, and a plain std::future can only be moved.
    std::shared_future<std::string> fetched = std::async(policy, [force, unit] {
                                                  if (unit.empty()) return std::string("Invalid unit id");
                                                  if (force == "nofill") return std::string(kNoFill);
                                                  if (force == "loadfail") return std::string(kLoadFailed);
                                                  return std::string();
                                              }).share();
    deliver(due, [weak, fetched] {
        // Taken before the handle is checked, so the fetch is finished, or run here when deferred,
        // even if the game has dropped the handle.
        std::string failure = fetched.get();
        auto v = weak.lock();
        if (!v) return;
        if (!failure.empty()) {
            // The state is set before the callback, so a handler that asks isLoaded() gets the new
            // answer.
            v->state = Video::State::Used;
            if (v->onFailedToLoad) v->onFailedToLoad(failure);
            return;
        }
        v->state = Video::State::Loaded;
        if (v->onLoaded) v->onLoaded();
    });
}

void LocalAds::startShow(const std::shared_ptr<Video>& video) {
    auto fail = [&](std::string message) {
        deliver(clock(), toVideo(video, [message](Video& v) {
                    if (v.onFailedToShow) v.onFailedToShow(message);
                }));
    };
    // The order decides what a failure costs. Not ready and busy leave the state alone, so a video
    // refused as busy can be shown later; the forced failure comes after the state is Used and
    // spends the handle.
    if (!video->isLoaded()) return fail(kNotReady);
    if (playing_) return fail(kBusy);
    video->state = Video::State::Used;
    if (engine_.setting("adsForce") == "showfail") return fail(kShowFailed);
    // A strong reference, which keeps the video alive to its close even if the game lets its
    // handle go.
    playing_ = video;
    elapsed_ = 0.0f;
    length_ =
        static_cast<float>(video->rewarded ? setting("adsVideoSeconds", 15.0) : setting("adsInterstitialSeconds", 5.0));
    rewardSent_ = false;
    // Read before pausing, so close() restores what the game had and does not start sound that was
    // already paused.
    audioWasPaused_ = engine_.audio().paused();
    engine_.audio().setPaused(true);
    engine_.log().info("ads: playing video of unit " + video->unitId);
    deliver(clock(), toVideo(video, [](Video& v) {
                if (v.onOpening) v.onOpening();
            }));
}

void LocalAds::frame(float seconds, const std::vector<PointerChange>& pointers) {
    if (!playing_) return;
    coveredSeconds_ += seconds;
    // Capped at the length, so the end test is exact: 14.99 s plus a 0.02 s frame gives 15, not
    // 15.01. The reward is handled before the presses, so closing on the very frame the video ends
    // still earns it.
    elapsed_ = std::min(length_, elapsed_ + seconds);
    if (elapsed_ >= length_ && playing_->rewarded && !rewardSent_) {
        rewardSent_ = true;
        engine_.log().info("ads: video of unit " + playing_->unitId + " played to the end");
        deliver(clock(), toVideo(playing_, [](Video& v) {
                    if (v.onUserEarnedReward) v.onUserEarnedReward(AdReward{});
                }));
    }
    glm::vec4 b = closeButton(engine_.input().screenSize());
    for (const PointerChange& p : pointers) {
        if (p.kind != PointerChange::Down) continue;
        if (p.position.x >= b.x && p.position.x <= b.x + b.z && p.position.y >= b.y && p.position.y <= b.y + b.w) {
            close();
            // Nothing is playing any more, so a second press in the same list must not reach
            // close() again.
            return;
        }
    }
}

void LocalAds::close() {
    // Emptied before onClosed is delivered, so that handler can show another video without being
    // told this one is still busy.
    std::shared_ptr<Video> video = std::move(playing_);
    playing_ = nullptr;
    engine_.audio().setPaused(audioWasPaused_);
    engine_.log().info(std::string("ads: video closed ") + (elapsed_ >= length_ ? "at its end" : "early"));
    deliver(clock(), toVideo(video, [](Video& v) {
                if (v.onClosed) v.onClosed();
            }));
}

float LocalAds::secondsLeft() const { return playing_ ? std::max(0.0f, length_ - elapsed_) : 0.0f; }

glm::vec4 LocalAds::closeButton(glm::ivec2 screen) {
    // A 1920 by 1080 screen gives a side of 97.2 with its lower left corner at 1806.8, 966.8.
    // Below about 533 pixels of height the 48 pixel minimum takes over. Hit test and drawing both
    // use this rect.
    float size = std::max(48.0f, screen.y * 0.09f);
    return glm::vec4(screen.x - size - 16.0f, screen.y - size - 16.0f, size, size);
}

namespace {

UiDraw rect(glm::vec4 r, glm::vec4 color, std::string sprite = {}) {
    UiDraw d;
    d.rect = r;
    d.color = color;
    d.sprite = std::move(sprite);
    return d;
}

UiDraw text(glm::vec4 r, std::string s, float size, glm::vec4 color) {
    UiDraw d;
    d.kind = UiDraw::Text;
    d.rect = r;
    d.text = std::move(s);
    d.fontSize = size;
    d.color = color;
    return d;
}

} // namespace

// The trailer: the village at night under a drifting moon, lit windows that flicker, two eyes
// that open in the dark, the title and the promise of the reward; a countdown and the close
// button on top.
void LocalAds::draw(RenderView& view) const {
    // Call only while a video plays: playing_ is read below without a check.
    glm::vec2 s(view.screen);
    float t = elapsed_;
    auto& ui = view.ui;
    for (int i = 0; i < 6; ++i) {
        float k = i / 6.0f;
        // The extra pixel overlaps the next band and hides seams: at height 1200 the first band
        // covers 420 to 551 and the second starts at 550.
        ui.push_back(rect({0, s.y * (0.35f + 0.65f * k), s.x, s.y * 0.65f / 6.0f + 1.0f},
                          {0.02f + 0.03f * (1 - k), 0.03f + 0.03f * (1 - k), 0.08f + 0.06f * (1 - k), 1}));
    }
    ui.push_back(rect({0, 0, s.x, s.y * 0.36f}, {0.015f, 0.02f, 0.03f, 1}));
    float moonX = s.x * (0.15f + 0.02f * t);
    ui.push_back(rect({moonX, s.y * 0.72f, s.y * 0.14f, s.y * 0.14f}, {0.92f, 0.9f, 0.78f, 1}, "circle"));
    for (int h = 0; h < 7; ++h) {
        // The remainder runs 0, 2, 1 and repeats, giving heights of 0.16, 0.24 and 0.20 of the
        // screen.
        float w = s.x * 0.11f, x = s.x * (0.03f + h * 0.14f), hgt = s.y * (0.16f + 0.04f * ((h * 5) % 3));
        ui.push_back(rect({x, s.y * 0.3f, w, hgt}, {0.035f, 0.035f, 0.045f, 1}));
        // A square centred on the middle of the wall's top edge. Its diagonal is 0.7 * 1.414 =
        // 0.99 of the wall's width, so on its corner it spans the house.
        UiDraw roof =
            rect({x + w * 0.15f, s.y * 0.3f + hgt - w * 0.35f, w * 0.7f, w * 0.7f}, {0.035f, 0.035f, 0.045f, 1});
        roof.rotation = 45.0f;
        ui.push_back(roof);
        // Each window repeats every 3 / 1.3 = 2.3 s and is dark for the first 0.46 s; the 0.77 per
        // house keeps them out of step.
        bool lit = std::fmod(t * 1.3f + h * 0.77f, 3.0f) > 0.6f;
        ui.push_back(rect({x + w * 0.38f, s.y * 0.3f + hgt * 0.4f, w * 0.24f, hgt * 0.22f},
                          lit ? glm::vec4(0.95f, 0.7f, 0.3f, 1) : glm::vec4(0.08f, 0.06f, 0.04f, 1)));
    }
    // The eyes' height grows from nothing at 2 s to full at 3 s.
    float eyes = std::clamp(t - 2.0f, 0.0f, 1.0f);
    for (int e = 0; e < 2; ++e)
        ui.push_back(rect({s.x * (0.47f + e * 0.04f), s.y * 0.2f, s.y * 0.03f, s.y * 0.03f * eyes},
                          {0.9f, 0.08f, 0.05f, 1}, "circle"));
    ui.push_back(text({0, s.y * 0.5f, s.x, s.y * 0.18f}, "GORRAK", s.y * 0.14f, {0.85f, 0.1f, 0.06f, 1}));
    ui.push_back(text({0, s.y * 0.42f, s.x, s.y * 0.08f}, "Escape the village before it finds you", s.y * 0.04f,
                      {0.9f, 0.88f, 0.84f, 1}));
    std::string line = !playing_->rewarded ? "Thanks for playing"
                       : played()          ? "Reward earned! Close the video to collect it"
                                           : "Watch to the end for your reward";
    ui.push_back(rect({s.x * 0.2f, s.y * 0.06f, s.x * 0.6f, s.y * 0.08f}, {0, 0, 0, 0.6f}));
    ui.push_back(text({s.x * 0.2f, s.y * 0.06f, s.x * 0.6f, s.y * 0.08f}, line, s.y * 0.038f, {1, 0.95f, 0.8f, 1}));
    // A length setting of 0 is allowed, so the division is guarded and the bar shows full.
    float progress = length_ > 0.0f ? elapsed_ / length_ : 1.0f;
    ui.push_back(rect({0, 0, s.x, 6}, {0.2f, 0.2f, 0.2f, 1}));
    ui.push_back(rect({0, 0, s.x * progress, 6}, {0.95f, 0.75f, 0.2f, 1}));
    if (!played()) {
        // Rounded up, so 0.2 s left still reads 1 s rather than 0.
        std::string count = (playing_->rewarded ? "Reward in " : "") +
                            std::to_string(static_cast<int>(std::ceil(secondsLeft()))) + " s";
        ui.push_back(rect({24, s.y - 80, 250, 56}, {0, 0, 0, 0.6f}));
        ui.push_back(text({24, s.y - 80, 250, 56}, count, 30, {1, 1, 1, 1}));
    }
    glm::vec4 b = closeButton(view.screen);
    ui.push_back(rect(b, {0, 0, 0, 0.7f}, "circle"));
    ui.push_back(text(b, "X", b.w * 0.55f, {1, 1, 1, 1}));
}

} // namespace gk
