#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <string>

namespace gk::web {

namespace {

// page.js keeps the page's state in Module.gorrak; each call here is a line into it.

// The bodies are JavaScript, which clang-format would take for C++ and break.
// clang-format off
EM_JS(int, js_saves_unavailable, (char* out, int size), {
    var why = Module.gorrak.saves.unavailable();
    if (!why) return 0;
    stringToUTF8(why, out, size);
    return 1;
});

EM_JS(void, js_saves_flush, (), { Module.gorrak.saves.flush(); });

EM_JS(int, js_saves_take_failure, (char* out, int size), {
    var why = Module.gorrak.saves.takeFailure();
    if (!why) return 0;
    stringToUTF8(why, out, size);
    return 1;
});

EM_JS(int, js_gravity, (float* out), {
    var g = Module.gorrak.motion;
    if (!g) return 0;
    HEAPF32[out >> 2] = g.x;
    HEAPF32[(out >> 2) + 1] = g.y;
    HEAPF32[(out >> 2) + 2] = g.z;
    return 1;
});

EM_JS(int, js_vibrate, (int ms), {
    return (typeof navigator !== 'undefined' && navigator.vibrate && navigator.vibrate(ms)) ? 1 : 0;
});

// With noopener window.open returns null even when it opened the tab; a blocked one throws
// nothing either, so the page asks without noopener and cuts the new tab's way back itself.
EM_JS(int, js_open_url, (const char* url), {
    var tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (e) { /* another origin already */ }
    return 1;
});

EM_JS(void, js_pixel_budget, (int pixels), { Module.gorrak.setPixelBudget(pixels); });

EM_JS(void, js_fatal, (const char* message), { Module.gorrak.fatal(UTF8ToString(message)); });

EM_JS(int, js_page_asks, (const char* word), {
    var words = (location.search || "").replace(/^[?]/, "").split("&");
    return words.indexOf(UTF8ToString(word)) >= 0 ? 1 : 0;
});

EM_JS(void, js_frame_done, (double workMs, int drawn), { Module.gorrak.frameDone(workMs, drawn !== 0); });

EM_JS(void, js_first_frame, (), { Module.gorrak.firstFrame(); });
// clang-format on

class IndexedDbStorage final : public PageStorage {
public:
    std::string unavailable() const override {
        char why[256];
        return js_saves_unavailable(why, sizeof why) ? std::string(why) : std::string();
    }
    void flush() override { js_saves_flush(); }
    std::string takeFailure() override {
        char why[256];
        return js_saves_take_failure(why, sizeof why) ? std::string(why) : std::string();
    }
};

PageHooks& hooks() {
    static PageHooks h;
    return h;
}

} // namespace

std::unique_ptr<PageStorage> indexedDbStorage() { return std::make_unique<IndexedDbStorage>(); }

void attach(PageHooks h) { hooks() = std::move(h); }

bool deviceGravity(glm::vec3& g) {
    float v[3];
    if (!js_gravity(v)) return false;
    g = glm::vec3(v[0], v[1], v[2]);
    return true;
}

bool vibrate(float seconds) { return js_vibrate(static_cast<int>(seconds * 1000.0f)) != 0; }

void setPixelBudget(int pixels) { js_pixel_budget(pixels); }

void showFatal(const std::string& message) { js_fatal(message.c_str()); }

void firstFrameShown() { js_first_frame(); }

void frameDone(double workMs, bool drawn) { js_frame_done(workMs, drawn ? 1 : 0); }

bool pageAsks(const std::string& word) { return js_page_asks(word.c_str()) != 0; }

void WebSystem::openUrl(const std::string& url, std::function<void()> failed) {
    // The engine has checked that this is an http or https address.
    if (js_open_url(url.c_str())) return;
    log_.warning("open URL: the browser did not open a tab for " + url);
    if (failed) failed();
}

} // namespace gk::web

// page.js calls these from the page's events.
extern "C" {

EMSCRIPTEN_KEEPALIVE void gorrak_page_hidden(int hidden) {
    if (gk::web::hooks().hidden) gk::web::hooks().hidden(hidden != 0);
}

} // extern "C"
