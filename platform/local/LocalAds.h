#pragma once
// Our own ads service. No ad network is reachable from where the game is built and tested, so it
// behaves as a network's test mode does: every request is filled with an in-house video (a
// trailer of the game), played full screen over the game by our renderer with a countdown and a
// close button. A rewarded video earns its reward only when it plays to the end.
//
// Settings (scenes/settings.json, or Engine::setSetting for a run):
//   "adsLoadSeconds"         seconds a load takes before its report, default 0.5
//   "adsVideoSeconds"        length of a rewarded video, seconds, default 15
//   "adsInterstitialSeconds" length of a full-screen video, seconds, default 5
//   "adsForce"               "nofill", "loadfail" or "showfail" make every load or show fail
//                            that way, with the service's message; anything else: none
// Loading runs on a worker thread; every report is posted to the engine's main loop and is
// delivered at the load time after the request, counted on the frame clock (so a headless run
// with a fixed frame time is the same every time).

#include "engine/Ads.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Engine;

class LocalAds final : public AdsService, public ScreenTakeover {
public:
    // Registers itself as the engine's full-screen layer.
    explicit LocalAds(Engine& engine);
    ~LocalAds() override;

    void initialize(const std::string& appId, std::function<void(const std::string& status)> done) override;
    void setiOSAppPauseOnBackground(bool pause) override { iosPause_ = pause; }
    std::shared_ptr<VideoAd> createRewarded(const std::string& unitId) override;
    std::shared_ptr<VideoAd> createInterstitial(const std::string& unitId) override;

    bool covering() const override { return playing_ != nullptr; }
    void frame(float seconds, const std::vector<PointerChange>& pointers) override;
    void draw(RenderView& view) const override;

    // The playing video, for the scenario commands and tests.
    bool played() const { return playing_ && elapsed_ >= length_; } // ran to its end
    float secondsLeft() const;
    // The close button, screen pixels (x, y, width, height), for a screen of `screen`.
    static glm::vec4 closeButton(glm::ivec2 screen);
    bool iosPauseOnBackground() const { return iosPause_; }
    bool initialized() const { return initialized_; }

    // The service's messages, as the handlers log them.
    static constexpr const char* kNoFill = "No fill: no video is available for this unit";
    static constexpr const char* kLoadFailed = "Network error: the video could not be fetched";
    static constexpr const char* kNotReady = "The video is not loaded";
    static constexpr const char* kShowFailed = "The video could not be played";
    static constexpr const char* kBusy = "Another video is playing";

    class Video;

private:
    friend class Video;
    // Runs `report` on the main loop once the frame clock reaches `due`.
    void deliver(double due, std::function<void()> report);
    void startLoad(const std::shared_ptr<Video>& video, const AdRequest& request);
    void startShow(const std::shared_ptr<Video>& video);
    void close();
    double setting(const char* key, double fallback) const;
    // The frame clock: the engine's unscaled time plus the time spent under videos, which the
    // engine does not count.
    double clock() const;

    Engine& engine_;
    bool iosPause_ = false;
    bool initialized_ = false;
    std::shared_ptr<Video> playing_; // the video over the game, null when none
    float elapsed_ = 0.0f;           // seconds it has played
    float length_ = 0.0f;            // its length, seconds
    bool rewardSent_ = false;
    double coveredSeconds_ = 0.0;
    bool audioWasPaused_ = false; // the game's own pause, put back on close
};

} // namespace gk
