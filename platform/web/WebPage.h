#pragma once
// The page the game runs in: what a phone's browser offers in place of an operating system.
// page.js (linked as the program's pre-js) does the page's side: it mounts the save folder from
// IndexedDB before the program starts, listens to the device's motion, takes the first touch
// (sound, fullscreen, landscape, motion permission) and tells the program when the page hides.
//
//   gk::web::PageHooks hooks;
//   hooks.hidden = [&](bool hidden) { ... };   // pause and flush the store
//   gk::web::attach(std::move(hooks));

#include "platform/web/WebStoreBackend.h"

#include "engine/Log.h"
#include "engine/Services.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace gk::web {

// The save folder in the page's file system; page.js mounts it from IndexedDB.
inline constexpr const char* kSaveFolder = "/saves";

// The save folder's lasting storage in IndexedDB, as page.js keeps it.
std::unique_ptr<PageStorage> indexedDbStorage();

// What the program does when the page changes state.
struct PageHooks {
    std::function<void(bool hidden)> hidden; // the page was hidden (true) or shown again (false)
};
void attach(PageHooks hooks);

// The device's gravity in g, device axes as SDL's sensors give them (y up along the screen at
// rest), from the last devicemotion event; false until the page has had one.
bool deviceGravity(glm::vec3& g);

// navigator.vibrate for `seconds`; false where the browser cannot vibrate.
bool vibrate(float seconds);

// The largest number of pixels the canvas may have: devicePixelRatio is lowered to keep under it.
void setPixelBudget(int pixels);

// Shows the "cannot start" message of the page in place of the game (no WebGL 2, no data).
void showFatal(const std::string& message);

// One frame of the game has run: its work took `workMs` (events, update, drawing), `drawn`
// whether it drew. The frame benchmark records these.
void frameDone(double workMs, bool drawn);

// Whether the page's address holds WORD among its query's words ("index.html?trace&verbose").
bool pageAsks(const std::string& word);

// The first frame has been drawn: the page takes its loading screen away.
void firstFrameShown();

// The browser's services: URLs open in a new tab through window.open, without access back to
// the game's page (a tab the browser blocked is a failure); quitting is the tab's business.
class WebSystem final : public SystemServices {
public:
    explicit WebSystem(Log& log) : log_(log) {}
    void openUrl(const std::string& url, std::function<void()> failed) override;
    void quit() override {}

private:
    Log& log_;
};

} // namespace gk::web
