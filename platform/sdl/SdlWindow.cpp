#include "platform/sdl/SdlWindow.h"

#include "engine/Input.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace gk {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Optional devices: a machine without them still gets a window.
constexpr Uint32 kOptionalSubsystems[] = {SDL_INIT_GAMECONTROLLER, SDL_INIT_HAPTIC, SDL_INIT_SENSOR};

const char* kNoDisplay = "no display found: run with --headless --script FILE, or under xvfb-run";

enum class ContextKind { Core33, Es30 };

void requestContext(ContextKind kind) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    bool es = kind == ContextKind::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

std::string describeContext() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string out = epoxy_is_desktop_gl() ? "OpenGL " : "";
    out += version ? version : "?";
    out += ", ";
    out += renderer ? renderer : "?";
    return out;
}

// With no display SDL falls back to drivers that show nothing; only take them when asked by name
// (SDL_VIDEODRIVER=offscreen renders without any display, for screenshots and benchmarks).
bool invisibleDriverByDefault() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current) return true;
    std::string driver = current;
    if (driver != "offscreen" && driver != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || std::string(asked).find(driver) == std::string::npos;
}

// libwayland prints its own complaint when there is no runtime folder to find a compositor in;
// without one Wayland cannot work, so SDL is not asked to try it.
void skipHopelessWayland() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (std::getenv("SDL_VIDEODRIVER") || std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR")) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,KMSDRM", SDL_HINT_DEFAULT);
#endif
}

} // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Uint32 initialised = 0;
    bool es = false;
    bool vsync = false;
    std::unique_ptr<SdlEventPump> events;

    ~Impl() {
        events.reset(); // closes pads and sensors before their subsystems go
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_QuitSubSystem(initialised);
    }

    bool init(std::string& error) {
        skipHopelessWayland();
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
            return false;
        }
        initialised = kSubsystems;
        if (invisibleDriverByDefault()) {
            error = kNoDisplay;
            return false;
        }
        for (Uint32 flag : kOptionalSubsystems) {
            if (SDL_InitSubSystem(flag) == 0) initialised |= flag;
        }
        return true;
    }

    bool tryContext(const WindowDef& def, ContextKind kind) {
        requestContext(kind);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // The window's pixel format depends on the context kind on some systems: a fresh one each try.
        window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.size.x,
                                  def.size.y, flags);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (context) {
            es = kind == ContextKind::Es30;
            return true;
        }
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }

    bool createContext(const WindowDef& def, std::string& error) {
        ContextKind first = def.preferGles ? ContextKind::Es30 : ContextKind::Core33;
        ContextKind second = def.preferGles ? ContextKind::Core33 : ContextKind::Es30;
        if (tryContext(def, first) || tryContext(def, second)) return true;
        error = std::string("cannot open an OpenGL 3.3 or OpenGL ES 3.0 window: ") + SDL_GetError();
        return false;
    }

    // Reads the window's size and its drawable size; true when either changed since last read.
    bool syncSize(Input* input) {
        glm::ivec2 units{0}, pixels{0};
        SDL_GetWindowSize(window, &units.x, &units.y);
        SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
        bool changed = units != lastUnits || pixels != lastPixels;
        lastUnits = units;
        lastPixels = pixels;
        events->setWindowSize(units, pixels);
        if (input) input->setScreenSize(glm::vec2(pixels));
        return changed;
    }

    glm::ivec2 lastUnits{0};  // the window's size at the last read, in window units
    glm::ivec2 lastPixels{0}; // its drawable size at the last read, in pixels
    glm::ivec2 windowed{0};   // the window's size before it went fullscreen, in window units
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlWindow::~SdlWindow() = default;

namespace {

// A software GL driver (llvmpipe) allocates its per-frame command bins afresh each frame and frees
// them at the swap. With the C library's default thresholds the freed memory went back to the
// kernel every frame and came back as page faults the next, which was three quarters of the main
// thread's time in the village (20 ms of CPU a frame against 5). Keeping it mapped costs a few
// megabytes.
void keepFreedMemoryMapped() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowDef& def, std::string& error) {
    keepFreedMemoryMapped();
    auto impl = std::make_unique<Impl>();
    if (!impl->init(error) || !impl->createContext(def, error)) return nullptr;
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Refused under Xvfb and by some drivers: then the app paces frames itself.
    impl->vsync = SDL_GL_SetSwapInterval(def.swapInterval) == 0 && def.swapInterval != 0;
    impl->events = std::make_unique<SdlEventPump>(def.events);
    impl->syncSize(nullptr);
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

PumpResult SdlWindow::pumpEvents(Input& input) {
    PumpResult result = impl_->events->pump(input);
    if (result.toggleFullscreen) setFullscreen(!fullscreen());
    // Read every frame, not only on a size event: leaving fullscreen, X11 gives the window its
    // old size back without a size event SDL passes on, and the picture stayed cropped to the
    // fullscreen size until the next resize. The pump guesses pixels from window units; the
    // drawable size is the truth on high-DPI screens.
    if (impl_->syncSize(&input)) result.resized = true;
    return result;
}

void SdlWindow::releaseMouse() { impl_->events->releaseCapture(); }

void SdlWindow::swap() { SDL_GL_SwapWindow(impl_->window); }

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) SDL_GetWindowSize(impl_->window, &impl_->windowed.x, &impl_->windowed.y);
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager (Xvfb, some kiosks) X11 restores the window's old size while SDL
    // keeps the fullscreen one, so the picture came back cropped: give the size back ourselves.
    if (!on && impl_->windowed.x > 0) SDL_SetWindowSize(impl_->window, impl_->windowed.x, impl_->windowed.y);
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

glm::ivec2 SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

bool SdlWindow::gles() const { return impl_->es; }

bool SdlWindow::vsync() const { return impl_->vsync; }

std::string SdlWindow::contextDescription() const { return describeContext(); }

} // namespace gk
