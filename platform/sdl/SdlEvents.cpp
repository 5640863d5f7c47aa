/*
 * Translates SDL's event queue into calls on the engine's Input and hands the app's own requests
 * back in a PumpResult. One pump first frees the finger slots lifted during the previous pump,
 * then drains the queue through onEvent(), and after that sets the acceleration and answers
 * vibration requests. The keyboard and game pads both go through a per-name hold count, so a key
 * held by two sources goes up when the last one lets go. Window and pixel sizes are kept here to
 * turn pointer positions into pixels with y up, and setWindowSize() must keep them current.
 * Devices opened here are closed in the destructor, so their SDL subsystems must still be running
 * then.
 */
#include "platform/sdl/SdlEvents.h"

#include "engine/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace gk {

namespace {

// SDL axis values run from -32768 to 32767. Dividing by 32767 makes full positive travel exactly
// 1; onPadAxis() clamps the slightly longer negative end.
constexpr float kStickTravel = 32767.0f;
constexpr float kTwoPi = 6.28318531f;
// Gravity straight down, in g. It is handed to Input once when the shake key lifts, so the last
// sideways jolt does not stick.
const glm::vec3 kRestingAcceleration{0.0f, -1.0f, 0.0f};

// A radial dead zone keeps diagonals intact; the rest of the travel is rescaled to 0..1.
glm::vec2 applyDeadZone(glm::vec2 raw, float deadZone) {
    float length = glm::length(raw);
    // The zero test protects the division below even if a negative dead zone is configured.
    if (length <= deadZone || length == 0.0f) return glm::vec2(0.0f);
    // With a dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so output grows from
    // zero at the edge instead of jumping. A corner push of (1, 1) has length 1.41 and is capped
    // at 1, which gives about (0.71, 0.71).
    float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return raw / length * scaled;
}

// Gives the name under which a key is counted in `holds`. Scancodes without a name come back from
// SDL as an empty string, which press() ignores.
std::string keyName(SDL_Scancode code) {
    if (code == SDL_SCANCODE_AC_BACK) return "Escape";
    return SDL_GetScancodeName(code);
}

// One row of the button table: the key names a pad button holds down while it is pressed.
struct PadButtonKeys {
    SDL_GameControllerButton button;
    const char* first;
    const char* second; // nullptr when the button holds one key
};

// B and Start share "Escape". With both down its count is 2, and lifting one leaves the key held.
constexpr PadButtonKeys kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Space", "Jump"},         {SDL_CONTROLLER_BUTTON_X, "E", nullptr},
    {SDL_CONTROLLER_BUTTON_B, "Escape", nullptr},       {SDL_CONTROLLER_BUTTON_START, "Escape", nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up", nullptr},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down", nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left", nullptr}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right", nullptr},
};

// Returns nullptr for a button that has no row; setPadButton() then records its state but presses
// no key.
const PadButtonKeys* padButtonKeys(int button) {
    for (const auto& entry : kPadButtons) {
        if (entry.button == button) return &entry;
    }
    return nullptr;
}

// One SDL finger held on screen, under the small id the engine sees (its index in the slots).
struct FingerSlot {
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    bool used = false;
    // The slot still counts as used while this is set, so a new finger in the same pump gets
    // another id and cannot be confused with the touch that just ended.
    bool released = false; // lifted this pump; reusable from the next pump on
};

} // namespace

// All state of the pump. Event handlers change it and forward the result to the Input passed in;
// that Input is not stored, so a different one may be passed to the next pump.
struct SdlEventPump::Impl {
    EventPumpDef def;
    glm::ivec2 windowUnits{1280, 720};
    glm::ivec2 pixels{1280, 720};
    // A slot's index is the finger id the engine sees, so slots are cleared in place and never
    // erased; erasing one would renumber the fingers after it.
    std::vector<FingerSlot> fingers;
    // Space on the keyboard and A on a pad both hold "Space": the count goes 1, 2, and Input hears
    // of the first press and the last release, not of those in between.
    std::map<std::string, int> holds; // sources holding each key name down
    // Physical key state, kept apart from the name counts so that an unmatched up event, or a
    // second down, cannot unbalance them.
    std::array<bool, SDL_NUM_SCANCODES> heldScancodes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> heldButtons{};
    // Latest stick positions in -1..1, still with SDL's y down. They are kept because an event
    // carries one axis while the dead zone needs both. All open pads write to the same values.
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::vector<SDL_GameController*> pads;
    SDL_Sensor* accelerometer = nullptr;
    SDL_Haptic* haptic = nullptr;
    bool inBackground = false;
    // Mouse look: the pointer is captured while the right button is held or after Tab, and
    // its relative motion turns the view; Escape lets it go.
    bool rightHeld = false;
    bool tabCapture = false;
    bool escapedHold = false; // Escape while the right button was held: no capture until it lifts
    // What was last asked of SDL. It follows from the flags above and is changed in
    // updateCapture(), so those flags must be followed by a call to it.
    bool captured = false;
    bool shakeKeyWasHeld = false;
    bool shakeSign = false;
    // The value of Input::vibrations() already answered; a higher count there means a new request.
    int servedVibrations = 0;
    bool cameraShaking = false;
    Uint64 cameraShakeStart = 0;

    explicit Impl(const EventPumpDef& d) : def(d) {
        fingers.reserve(10);
        if (def.openDevices) openSensorAndHaptic();
    }

    ~Impl() {
        for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (haptic) SDL_HapticClose(haptic);
    }

    // Takes the first accelerometer that opens and the first haptic device. Either pointer may
    // stay null, and the code that uses them checks for that.
    void openSensorAndHaptic() {
        if (SDL_WasInit(SDL_INIT_SENSOR)) {
            for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i) {
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
            }
        }
        if (!SDL_WasInit(SDL_INIT_HAPTIC) || SDL_NumHaptics() <= 0) return;
        haptic = SDL_HapticOpen(0);
        // SDL needs this step before SDL_HapticRumblePlay(). A device that fails it is closed
        // again, so a non-null `haptic` means rumble is ready to play.
        if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }

    // Keys -----------------------------------------------------------------------------------

    void press(Input& input, const std::string& name) {
        if (name.empty()) return;
        if (++holds[name] == 1) input.key(name, true);
    }

    void release(Input& input, const std::string& name) {
        auto it = holds.find(name);
        // A release without a press is dropped, so the count cannot go below zero and swallow a
        // later press.
        if (it == holds.end() || it->second == 0) return;
        if (--it->second == 0) input.key(name, false);
    }

    bool held(const std::string& name) const {
        // Looks up with find() because operator[] would add an entry, which a const method cannot
        // do.
        auto it = holds.find(name);
        return it != holds.end() && it->second > 0;
    }

    void onKey(Input& input, const SDL_KeyboardEvent& e, PumpResult& result) {
        // Auto-repeat events report a key that is already down; the hold count must not see them.
        if (e.repeat) return;
        SDL_Scancode code = e.keysym.scancode;
        if (code < 0 || code >= SDL_NUM_SCANCODES) return;
        bool down = e.type == SDL_KEYDOWN;
        if (code == SDL_SCANCODE_F11) {
            // Or-ing keeps the request when the key's up event arrives in the same pump. F11 and
            // F3 return here without reaching Input as keys.
            result.toggleFullscreen = result.toggleFullscreen || down;
            return;
        }
        if (code == SDL_SCANCODE_F3) {
            result.toggleFrameStats = result.toggleFrameStats || down;
            return;
        }
        if (heldScancodes[code] == down) return; // an up without a down (focus came back)
        heldScancodes[code] = down;
        if (down && code == SDL_SCANCODE_TAB) toggleCapture();
        // Escape frees the pointer and is still passed on as a key below, so the game sees it as
        // well.
        if (down && (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK)) releaseCapture();
        std::string name = keyName(code);
        if (down) {
            press(input, name);
            // The extra "Jump" has its own count and must be released wherever Space is: on key up
            // and in releaseKeyboard().
            if (code == SDL_SCANCODE_SPACE) press(input, "Jump");
        } else {
            release(input, name);
            if (code == SDL_SCANCODE_SPACE) release(input, "Jump");
        }
    }

    // Lifts what the keyboard holds and nothing else: a name also held by a pad button keeps that
    // button's count. Clearing heldScancodes makes a late up event for the same key a no-op in
    // onKey().
    void releaseKeyboard(Input& input) {
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
            if (!heldScancodes[code]) continue;
            heldScancodes[code] = false;
            release(input, keyName(static_cast<SDL_Scancode>(code)));
            if (code == SDL_SCANCODE_SPACE) release(input, "Jump");
        }
    }

    // Pointers -------------------------------------------------------------------------------

    glm::vec2 windowToPixels(float x, float y) const {
        // Pixels per window unit, 2 on a screen where 1280 x 720 units cover 2560 x 1440 pixels.
        // There (100, 20) from the top left becomes (200, 1400) from the bottom left.
        glm::vec2 scale = glm::vec2(pixels) / glm::vec2(glm::max(windowUnits, glm::ivec2(1)));
        return {x * scale.x, (static_cast<float>(windowUnits.y) - y) * scale.y};
    }

    // SDL gives finger positions as fractions of the window from its top left, so the window size
    // is not needed: (0.25, 0.25) in 1280 x 720 pixels becomes (320, 540).
    glm::vec2 fingerToPixels(float x, float y) const {
        return {x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y)};
    }

    int findFinger(SDL_TouchID touch, SDL_FingerID finger) const {
        for (size_t i = 0; i < fingers.size(); ++i) {
            const FingerSlot& s = fingers[i];
            // Released slots are passed over, so when SDL reuses a finger id within one pump the
            // new touch does not match the old slot.
            if (s.used && !s.released && s.touch == touch && s.finger == finger) return static_cast<int>(i);
        }
        return -1;
    }

    // Takes the lowest unused slot, or adds one when all are taken. Ids therefore stay small and
    // are reused from the next pump after a lift.
    int claimFinger(SDL_TouchID touch, SDL_FingerID finger) {
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (fingers[i].used) continue;
            fingers[i] = FingerSlot{touch, finger, true, false};
            return static_cast<int>(i);
        }
        fingers.push_back(FingerSlot{touch, finger, true, false});
        return static_cast<int>(fingers.size()) - 1;
    }

    // Must run before the queue is drained. Run after it, the id of a touch that ended in this
    // pump would be free again at once.
    void freeReleasedFingers() {
        for (FingerSlot& s : fingers) {
            if (s.released) s = FingerSlot{};
        }
    }

    void onFinger(Input& input, const SDL_TouchFingerEvent& e) {
        // Touches SDL makes up from the mouse would double the mouse pointer.
        if (e.touchId == SDL_MOUSE_TOUCHID) return;
        glm::vec2 at = fingerToPixels(e.x, e.y);
        if (e.type == SDL_FINGERDOWN) {
            // A second down for a finger already tracked would claim another slot for it, and one
            // of the two would never be lifted.
            if (findFinger(e.touchId, e.fingerId) >= 0) return;
            input.touchDown(claimFinger(e.touchId, e.fingerId), at);
            return;
        }
        int id = findFinger(e.touchId, e.fingerId);
        // Motion or a lift for an unknown finger is ignored, for example one releaseFingers() has
        // already ended when the app went to the background.
        if (id < 0) return;
        if (e.type == SDL_FINGERMOTION) {
            input.touchMove(id, at);
            return;
        }
        // The lift may carry a position no motion reported yet.
        if (lastTouchPosition(input, id) != at) input.touchMove(id, at);
        input.touchUp(id);
        fingers[static_cast<size_t>(id)].released = true;
    }

    static glm::vec2 lastTouchPosition(const Input& input, int id) {
        for (const Touch& t : input.touches()) {
            if (t.fingerId == id && t.phase != TouchPhase::Ended) return t.position;
        }
        // Outside the window, so it differs from a real position there and the caller reports the
        // move when no live touch is found.
        return glm::vec2(-1.0f);
    }

    void releaseFingers(Input& input) {
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (!fingers[i].used || fingers[i].released) continue;
            input.touchUp(static_cast<int>(i));
            fingers[i].released = true;
        }
    }

    void onMouseButton(Input& input, const SDL_MouseButtonEvent& e) {
        // Mouse events SDL makes up from touches: the finger events already carry them.
        if (e.which == SDL_TOUCH_MOUSEID) return;
        if (e.button == SDL_BUTTON_RIGHT) {
            rightHeld = e.type == SDL_MOUSEBUTTONDOWN;
            // Lifting the button ends the effect of Escape, so the next right press captures the
            // pointer again.
            if (!rightHeld) escapedHold = false;
            updateCapture();
            return;
        }
        if (e.button != SDL_BUTTON_LEFT) return;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            input.mouseDown(windowToPixels(static_cast<float>(e.x), static_cast<float>(e.y)));
            return;
        }
        glm::vec2 at = windowToPixels(static_cast<float>(e.x), static_cast<float>(e.y));
        // Brings the pointer to the place of the lift first, so Input ends the press where the
        // button was really let go.
        if (at != input.mousePosition()) input.mouseMove(at);
        input.mouseUp();
    }

    void onMouseMotion(Input& input, const SDL_MouseMotionEvent& e) {
        if (e.which == SDL_TOUCH_MOUSEID) return;
        if (!captured) {
            input.mouseMove(windowToPixels(static_cast<float>(e.x), static_cast<float>(e.y)));
            return;
        }
        // Captured, the pointer stays where it was and its motion turns the view (y up, pixels).
        glm::vec2 scale = glm::vec2(pixels) / glm::vec2(glm::max(windowUnits, glm::ivec2(1)));
        // SDL's relative motion is in window units with y down; scaling and the sign change give
        // the same pixels and direction as pointer positions.
        input.mouseLookMove(glm::vec2(static_cast<float>(e.xrel), -static_cast<float>(e.yrel)) * scale);
    }

    void toggleCapture() {
        tabCapture = !tabCapture;
        updateCapture();
    }

    void releaseCapture() {
        tabCapture = false;
        // Without this the right button, still down, would capture the pointer again at the next
        // updateCapture(). When the button is up nothing needs to be remembered.
        escapedHold = rightHeld;
        updateCapture();
    }

    void updateCapture() {
        // Right button held: captured. Escape during the hold: free, until the button lifts and is
        // pressed again. Tab captures without any button. In the background none of these count.
        bool want = !inBackground && ((rightHeld && !escapedHold) || tabCapture);
        // SDL is called on a change and not otherwise, so handlers may call this as often as they
        // like.
        if (want == captured) return;
        captured = want;
        // Without a window (or where relative mode is refused) the motion still carries its
        // relative part; the cursor is only not held.
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    }

    // Game pads ------------------------------------------------------------------------------

    void onPadAdded(int deviceIndex) {
        if (!def.openDevices || !SDL_IsGameController(deviceIndex)) return;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A pad can be announced when it is already open. The instance id stays with a device
        // while it is connected, whereas device indices shift, so ids are compared.
        for (SDL_GameController* pad : pads) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
        }
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads.push_back(pad);
    }

    void onPadRemoved(Input& input, SDL_JoystickID id) {
        auto it = std::find_if(pads.begin(), pads.end(), [id](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
        });
        if (it == pads.end()) return;
        SDL_GameControllerClose(*it);
        pads.erase(it);
        // While another pad is connected the shared stick and button state is kept, as that pad
        // may be the one that set it.
        if (!pads.empty()) return;
        // The last pad left: nothing may stay pushed or held.
        axes.fill(0.0f);
        applySticks(input);
        // Buttons that are not held return early in setPadButton(), so walking through all of them
        // releases exactly the held ones.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) setPadButton(input, b, false);
    }

    void applySticks(Input& input) const {
        // SDL's stick y grows downwards; negated, pushing up gives a positive value.
        glm::vec2 left{axes[SDL_CONTROLLER_AXIS_LEFTX], -axes[SDL_CONTROLLER_AXIS_LEFTY]};
        glm::vec2 right{axes[SDL_CONTROLLER_AXIS_RIGHTX], -axes[SDL_CONTROLLER_AXIS_RIGHTY]};
        input.setPadAxes(applyDeadZone(left, def.deadZone));
        input.setPadLook(applyDeadZone(right, def.deadZone));
    }

    void onPadAxis(Input& input, const SDL_ControllerAxisEvent& e) {
        if (e.axis >= SDL_CONTROLLER_AXIS_MAX) return;
        axes[e.axis] = std::clamp(static_cast<float>(e.value) / kStickTravel, -1.0f, 1.0f);
        applySticks(input);
    }

    void setPadButton(Input& input, int button, bool down) {
        // Besides the range check, this drops repeats of the same state, which keeps the press and
        // release counts of the button's keys paired.
        if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || heldButtons[button] == down) return;
        heldButtons[button] = down;
        const PadButtonKeys* keys = padButtonKeys(button);
        if (!keys) return;
        for (const char* name : {keys->first, keys->second}) {
            if (!name) continue;
            if (down) press(input, name);
            else release(input, name);
        }
    }

    // Window and app life --------------------------------------------------------------------

    void toBackground(Input& input, PumpResult& result) {
        // Losing focus and being minimised often arrive together, and Android sends two events on
        // the way out. The first one does the work and raises the flag.
        if (inBackground) return;
        inBackground = true;
        result.background = true;
        // Keys and fingers lifted while away never send their up events to us.
        releaseKeyboard(input);
        releaseFingers(input);
        input.mouseUp();
        rightHeld = false;
        tabCapture = false;
        updateCapture();
    }

    void toForeground(PumpResult& result) {
        if (!inBackground) return;
        inBackground = false;
        result.foreground = true;
    }

    // Estimates the new pixel size from the old ratio: at 2 pixels per unit, 800 x 600 units
    // become 1600 x 1200. This keeps later pointer events in the same pump right; SdlWindow puts
    // in the measured size afterwards.
    void onResize(Input& input, int width, int height, PumpResult& result) {
        // Must be taken before windowUnits changes, or the ratio would mix the new window with the
        // old pixels.
        glm::vec2 scale = glm::vec2(pixels) / glm::vec2(glm::max(windowUnits, glm::ivec2(1)));
        windowUnits = {std::max(width, 1), std::max(height, 1)};
        pixels = glm::max(glm::ivec2(glm::round(glm::vec2(windowUnits) * scale)), glm::ivec2(1));
        input.setScreenSize(glm::vec2(pixels));
        result.resized = true;
    }

    void onWindow(Input& input, const SDL_WindowEvent& e, PumpResult& result) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: onResize(input, e.data1, e.data2, result); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_FOCUS_LOST: toBackground(input, result); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED: toForeground(result); break;
            case SDL_WINDOWEVENT_CLOSE: result.quit = true; break;
            default: break;
        }
    }

    // Routes one SDL event to its handler. Input is updated right away, while requests for the app
    // are gathered in `result` across the whole pump.
    void onEvent(Input& input, const SDL_Event& e, PumpResult& result) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: result.quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: toBackground(input, result); break;
            case SDL_APP_DIDENTERFOREGROUND: toForeground(result); break;
            case SDL_WINDOWEVENT: onWindow(input, e.window, result); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: onKey(input, e.key, result); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: onFinger(input, e.tfinger); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: onMouseButton(input, e.button); break;
            case SDL_MOUSEMOTION: onMouseMotion(input, e.motion); break;
            // For an added pad `which` is a device index, for a removed one an instance id; the
            // two handlers are not interchangeable.
            case SDL_CONTROLLERDEVICEADDED: onPadAdded(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: onPadRemoved(input, e.cdevice.which); break;
            case SDL_CONTROLLERAXISMOTION: onPadAxis(input, e.caxis); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                setPadButton(input, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default: break;
        }
    }

    // Acceleration and vibration -------------------------------------------------------------

    void updateAcceleration(Input& input) {
        // Sources are tried in order: the app's callback, the SDL accelerometer, then the shake
        // key. A callback that has no reading returns false and the next source gets its turn.
        if (glm::vec3 g; def.acceleration && def.acceleration(g)) {
            input.setAcceleration(g);
            return;
        }
        if (accelerometer) {
            float data[3] = {0.0f, 0.0f, 0.0f};
            // SDL reports the reaction to gravity in m/s^2; the game wants gravity itself in g.
            if (SDL_SensorGetData(accelerometer, data, 3) == 0) {
                // At rest with its y axis up, a device reads about (0, 9.81, 0), which becomes (0,
                // -1, 0), the same as kRestingAcceleration.
                input.setAcceleration(-glm::vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY);
            }
            return;
        }
        bool shaking = held(def.shakeKey);
        if (shaking) {
            // The sign flips with each pump while the key is held, so x jumps between +2.5 and
            // -2.5 g by default and looks like a device being shaken.
            shakeSign = !shakeSign;
            input.setAcceleration({shakeSign ? def.shakeG : -def.shakeG, -1.0f, 0.0f});
        } else if (shakeKeyWasHeld) {
            input.setAcceleration(kRestingAcceleration);
        }
        shakeKeyWasHeld = shaking;
    }

    // Stops at the first device that accepts the request, in the order callback, pads, haptic
    // device. False tells serveVibration() to shake the camera instead.
    bool rumble() {
        if (def.vibrate && def.vibrate(def.vibrateSeconds)) return true;
        // SDL wants whole milliseconds: 0.4 s becomes 400.
        auto ms = static_cast<Uint32>(def.vibrateSeconds * 1000.0f);
        for (SDL_GameController* pad : pads) {
            if (SDL_GameControllerRumble(pad, 0xC000, 0xC000, ms) == 0) return true;
        }
        return haptic && SDL_HapticRumblePlay(haptic, 0.75f, ms) == 0;
    }

    // Compares Input's running count with the one last served. Several requests between two pumps,
    // say from 2 to 5, give a single vibration.
    void serveVibration(const Input& input) {
        int wanted = input.vibrations();
        if (wanted < servedVibrations) servedVibrations = wanted; // a fresh Input
        if (wanted == servedVibrations) return;
        servedVibrations = wanted;
        if (rumble()) return;
        cameraShaking = true;
        cameraShakeStart = SDL_GetTicks64();
    }

    glm::vec2 cameraShake() {
        if (!cameraShaking) return glm::vec2(0.0f);
        float t = static_cast<float>(SDL_GetTicks64() - cameraShakeStart) / 1000.0f;
        // Also covers a duration of zero, which would otherwise divide by zero below.
        if (t >= def.vibrateSeconds) {
            cameraShaking = false;
            return glm::vec2(0.0f);
        }
        // Two unrelated frequencies so the shake does not trace a visible line or circle.
        float amplitude = def.shakePixels * (1.0f - t / def.vibrateSeconds);
        return amplitude * glm::vec2(std::sin(t * kTwoPi * 23.0f), std::cos(t * kTwoPi * 17.0f));
    }

    // True when an open pad can rumble or the haptic device passed its setup. Pads come and go, so
    // the answer can change between pumps.
    bool hasRumble() const {
        for (SDL_GameController* pad : pads) {
            if (SDL_GameControllerHasRumble(pad)) return true;
        }
        return haptic != nullptr;
    }
};

SdlEventPump::SdlEventPump(const EventPumpDef& def) : impl_(std::make_unique<Impl>(def)) {}

SdlEventPump::~SdlEventPump() = default;

void SdlEventPump::releaseCapture() { impl_->releaseCapture(); }

bool SdlEventPump::captured() const { return impl_->captured; }

void SdlEventPump::setWindowSize(glm::ivec2 windowUnits, glm::ivec2 pixels) {
    // At least 1 in each direction, because a minimised window may report zero and these sizes are
    // used as divisors.
    impl_->windowUnits = glm::max(windowUnits, glm::ivec2(1));
    impl_->pixels = glm::max(pixels, glm::ivec2(1));
}

glm::ivec2 SdlEventPump::pixelSize() const { return impl_->pixels; }

PumpResult SdlEventPump::pump(Input& input) {
    PumpResult result;
    // Comes before the events so that a finger lifted in the last pump kept its id until now.
    impl_->freeReleasedFingers();
    SDL_Event event;
    while (SDL_PollEvent(&event)) impl_->onEvent(input, event, result);
    // After the events, so a shake key pressed in this pump already counts.
    impl_->updateAcceleration(input);
    // Before cameraShake(), so that a request no device could serve moves the camera in this same
    // pump.
    impl_->serveVibration(input);
    result.shake = impl_->cameraShake();
    return result;
}

bool SdlEventPump::hasAccelerometer() const { return impl_->accelerometer != nullptr; }

bool SdlEventPump::hasRumble() const { return impl_->hasRumble(); }

} // namespace gk
