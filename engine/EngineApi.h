#pragma once
// The engine as a component sees it (`Component::engine()`): the services, the scene switches,
// the settings of the build and the few calls a game makes on the whole program. The frame, its
// pass lists and its guard belong to the engine alone (engine/Engine.h), which implements this.

#include <memory>
#include <string>

namespace gk {

class Analytics;
class AdsService;
class Audio;
class Input;
class Log;
class NavWorld;
class NoticeService;
class PhysicsWorld;
class SettingsStore;
class AsyncLoad;
struct OverlayDraw;
struct RenderSettings;
struct Time;

class EngineApi {
public:
    // The services. Each lives as long as the engine.
    virtual Log& log() = 0;
    virtual Time& time() = 0;
    virtual Input& input() = 0;
    virtual SettingsStore& store() = 0;
    virtual Analytics& analytics() = 0;
    virtual Audio& audio() = 0;
    virtual PhysicsWorld& physics() = 0;
    virtual NavWorld& nav() = 0;
    // Null when the platform gives none (an ad controller logs it).
    virtual AdsService* ads() = 0;
    // Null when the platform gives none.
    virtual NoticeService* notices() = 0;
    // Scene-wide rendering switches (the fog, the ambient light, the player's brightness).
    virtual RenderSettings& renderSettings() = 0;
    // Immediate drawing from onGui: a full-screen texture at a depth (the fade overlay).
    virtual void drawOverlay(const OverlayDraw& overlay) = 0;

    // Values of data/settings.json (store-page addresses, ad ids); "" when absent.
    virtual std::string setting(const std::string& key) const = 0;

    // Requests a load at the end of this frame; the last one asked for in a frame wins.
    virtual void loadScene(const std::string& name) = 0;
    virtual void loadScene(int buildIndex) = 0;
    // Reads the scene in the background; it replaces this one when its activation is allowed.
    virtual std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex) = 0;

    // Quality levels 0..4, kept in the store under `kQualityKey` as the player's setting.
    static constexpr const char* kQualityKey = "settings.quality";
    virtual int qualityLevel() const = 0;
    virtual void setQualityLevel(int level, bool applyExpensiveChanges = true) = 0;
    virtual void quit() = 0;
    // Opens an http or https address; anything else is refused with a warning.
    virtual bool openUrl(const std::string& url) = 0;

protected:
    ~EngineApi() = default;
};

} // namespace gk
