#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when core is
// refused), fullscreen on F11, and its events pumped into the engine's input.
//
//   std::string error;
//   auto window = gk::SdlWindow::open({}, error);
//   if (!window) { std::fprintf(stderr, "gorrak: %s\n", error.c_str()); return 1; }
//   auto renderer = gk::GlRenderer::create({}, error);   // uses the current context
//   gk::FramePacer pacer(60);
//   for (;;) {
//       gk::PumpResult events = window->pumpEvents(input);
//       if (events.quit) break;
//       ... engine frame, renderer->render(view) ...
//       window->swap();
//       if (!window->vsync()) pacer.wait();
//   }

#include "platform/sdl/SdlEvents.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace gk {

class Input;

struct WindowDef {
    std::string title = "gorrak"; // window caption
    glm::ivec2 size{1280, 720};   // window units; default 1280 x 720
    bool fullscreen = false;      // start fullscreen (desktop resolution); default off
    bool resizable = true;        // default on
    bool preferGles = false;      // ask for OpenGL ES 3.0 first; default off (core first)
    int swapInterval = 1;         // 1 waits for vertical sync, 0 does not; default 1
    EventPumpDef events;          // input translation settings
};

class SdlWindow {
public:
    // Opens the window and makes its context current. Returns nullptr with one line in `error`
    // when no display can be opened or no usable context is offered.
    static std::unique_ptr<SdlWindow> open(const WindowDef& def, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains the window's events into `input`; F11 toggles fullscreen here.
    PumpResult pumpEvents(Input& input);
    void swap();
    // Lets a captured mouse go, as Escape does (a pause panel opened by a click or P).
    void releaseMouse();

    void setFullscreen(bool on);
    bool fullscreen() const;
    glm::ivec2 pixelSize() const;           // the drawable size, the renderer's screen
    bool gles() const;                      // the context is OpenGL ES
    bool vsync() const;                     // the swap interval was accepted
    std::string contextDescription() const; // e.g. "OpenGL 4.5 core, llvmpipe"

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace gk
