#pragma once
// SDL events into the engine's input state. Touches, the mouse (pointer -1), keys by name, game
// pads, the accelerometer (or, on a desktop without one, a held shake key) and vibration served by
// rumble or, with no rumble device, a short camera shake the app puts into CameraView::shake.
//
// The pump reads SDL's event queue, so SDL must be initialised (at least SDL_INIT_EVENTS) by its
// owner; SdlWindow does that. Pads, sensors and haptics are opened when their subsystem is up.
//
// Keys are named after their position on a US keyboard ("W", "A", "S", "D", "E", "X", "Left",
// "Right", "Up", "Down", "Space", "Escape", "Return", letters and digits), so movement keys stay
// where the hand expects on any layout. The Android back button reads as "Escape". "Space" also
// holds "Jump". Game pad: left stick -> Horizontal/Vertical axes, right stick -> look (both with
// y up), A -> "Space" and "Jump", X -> "E", B and Start -> "Escape", d-pad -> arrow keys.

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace gk {

class Input;

// What one pump saw besides input state: requests the app acts on.
struct PumpResult {
    bool quit = false;             // the window was closed or the system asked to quit
    bool background = false;       // minimised, focus lost or sent to the background just now
    bool foreground = false;       // back from the background just now
    bool resized = false;          // the window size changed; Input::screenSize already follows
    bool toggleFullscreen = false; // F11 went down
    bool toggleFrameStats = false; // F3 went down
    glm::vec2 shake{0.0f};         // camera shake for CameraView::shake, pixels; zero when calm
};

struct EventPumpDef {
    float deadZone = 0.2f;       // stick dead zone, fraction of full travel; default 0.2
    float shakeG = 2.5f;         // shake key acceleration on x, g; default 2.5
    std::string shakeKey = "X";  // shakes the device while held, without an accelerometer; "X"
    float vibrateSeconds = 0.4f; // length of one vibration, seconds; default 0.4
    float shakePixels = 8.0f;    // camera shake amplitude as a vibration starts, pixels; 8
    bool openDevices = true;     // open pads, accelerometer and haptics; default on
    // Devices served outside SDL (a browser's device motion and vibration); empty by default.
    // `acceleration` gives gravity in g when it has a reading; `vibrate` is true when it vibrated.
    std::function<bool(glm::vec3& g)> acceleration;
    std::function<bool(float seconds)> vibrate;
};

class SdlEventPump {
public:
    explicit SdlEventPump(const EventPumpDef& def = {});
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // The window's size in SDL window units and in pixels; pointer positions are scaled from the
    // first to the second and flipped so that y grows upwards. Default 1280 x 720 for both.
    void setWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels);
    glm::ivec2 pixelSize() const;

    // Drains SDL's queue into `input` and serves pending vibration requests.
    PumpResult pump(Input& input);

    // Lets a captured pointer go (as Escape does): the game paused, its menus want a pointer.
    void releaseCapture();
    bool captured() const;

    bool hasAccelerometer() const;
    bool hasRumble() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gk
