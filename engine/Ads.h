#pragma once
// The ads service as the game sees it: initialise with an app id, then rewarded and full-screen
// videos by unit id, each loaded with a request, asked whether it is loaded and shown. A video
// reports what happens to it through its six events; the service delivers every report on the
// main loop, at the start of a frame, so handlers never race the game. The implementation lives
// in platform/ (platform/local/LocalAds.h: our own, with no network behind it).

#include "engine/Input.h"
#include "engine/RenderView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gk {

// What a load asks for. Test devices are served test videos and never count as real views.
struct AdRequest {
    std::vector<std::string> testDevices; // device ids; default none
};

// The reward a rewarded video grants as the service describes it; the game chooses its own.
struct AdReward {
    std::string type = "coins"; // the unit's reward name
    double amount = 1.0;        // how many of it
};

// One video of the service. A handle is loaded at most once; a new video is a new handle.
class VideoAd {
public:
    virtual ~VideoAd() = default;

    // The six reports. Set them before `load`; each is optional.
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& message)> onFailedToShow;
    std::function<void(const AdReward& reward)> onUserEarnedReward; // rewarded videos only
    std::function<void()> onClosed;

    // Drops every report handler (their owner is going away).
    void unsubscribe() {
        onLoaded = nullptr;
        onFailedToLoad = nullptr;
        onOpening = nullptr;
        onFailedToShow = nullptr;
        onUserEarnedReward = nullptr;
        onClosed = nullptr;
    }

    // Starts loading in the background; `onLoaded` or `onFailedToLoad` follows.
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Plays the loaded video over the game: `onOpening`, then (rewarded, played to the end)
    // `onUserEarnedReward`, then `onClosed`; or `onFailedToShow`.
    virtual void show() = 0;
};

class AdsService {
public:
    virtual ~AdsService() = default;
    // Starts the service; `done` gets the status text ("Ready" when it started) on the main loop.
    virtual void initialize(const std::string& appId, std::function<void(const std::string& status)> done) = 0;
    // iOS only: whether the app pauses while a video plays over it. Kept and reported, no effect here.
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    virtual std::shared_ptr<VideoAd> createRewarded(const std::string& unitId) = 0;
    virtual std::shared_ptr<VideoAd> createInterstitial(const std::string& unitId) = 0;
};

// A layer that takes the whole screen over the game (a playing video). While it covers, the
// scene gets no frames at all, as a phone app gets none under a video: the game clock stands,
// pointer input goes to the layer, and the picture is the layer's alone.
class ScreenTakeover {
public:
    virtual ~ScreenTakeover() = default;
    virtual bool covering() const = 0;
    // One frame of `seconds` real time (capped as frames are) with this frame's pointer changes.
    virtual void frame(float seconds, const std::vector<PointerChange>& pointers) = 0;
    // Adds the layer's picture to `view` (the view's screen size is set).
    virtual void draw(RenderView& view) const = 0;
};

} // namespace gk
