#pragma once
// The input state the components read: touches, mouse, keys, axes, device acceleration and
// vibration. A platform (SDL window, scenario runner) feeds it events; the engine turns touches
// and the mouse into UI pointer events at the start of each frame.

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace gk {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;         // stable for the life of the touch
    glm::vec2 position{0.0f}; // screen pixels, origin bottom left, y up
    TouchPhase phase = TouchPhase::Began;
    long long changedFrame = 0; // the frame in which the phase shows (events count for the next)
};

// A raw pointer change queued by the platform and turned into UI events in frame order.
struct PointerChange {
    enum Kind { Down, Move, Up } kind = Down;
    int pointerId = 0;        // finger id, or -1 for the left mouse button
    glm::vec2 position{0.0f}; // screen pixels, origin bottom left, y up
};

class Input {
public:
    // Platform side: events as they arrive.
    void touchDown(int fingerId, glm::vec2 position);
    void touchMove(int fingerId, glm::vec2 position);
    void touchUp(int fingerId);
    void mouseMove(glm::vec2 position);
    void mouseDown(glm::vec2 position);
    void mouseUp();
    void key(const std::string& name, bool down);
    // Motion of a captured mouse (mouse look), pixels, y up; it counts in the next frame.
    void mouseLookMove(glm::vec2 delta) { mouseLookPending_ += delta; }
    // An on-screen control held down that stands for a key (a touch player has no keyboard):
    // while any such hold lasts, getKey(name) is true. Holds are counted, so two controls for
    // one key may overlap.
    void holdKeyOnScreen(const std::string& name, bool down);
    // A game pad's left stick (axes) and right stick (look), each component in -1..1.
    void setPadAxes(glm::vec2 move) { padMove_ = move; }
    void setPadLook(glm::vec2 look) { padLook_ = look; }
    void setAcceleration(glm::vec3 g) { acceleration_ = g; }
    void setScreenSize(glm::vec2 size) { screen_ = size; }
    // The platform has a keyboard (a desktop): on-screen controls show their keys.
    void setHasKeyboard(bool has) { hasKeyboard_ = has; }

    // Engine side: at the start of each frame, hands out the queued pointer changes and ages
    // the touch list: a phase set by events since the last frame shows in this frame; older
    // Began and Moved become Stationary, and a touch seen Ended for a frame leaves.
    std::vector<PointerChange> beginFrame();

    // Component side.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    glm::vec2 mousePosition() const { return mouse_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool getKey(const std::string& name) const;
    bool getKeyDown(const std::string& name) const; // went down this frame
    bool getKeyUp(const std::string& name) const;   // went up this frame
    // A press that one control acts on: true once per frame in which the key went down, so two
    // controls of one key cannot both take the same press.
    bool takeKeyDown(const std::string& name);
    // The primary pointer went down in this frame: the left mouse button, or a finger touching
    // an empty screen.
    bool primaryPointerDown() const { return primaryDownFrame_ == frame_; }
    float getAxis(const std::string& name) const; // "Horizontal", "Vertical": keys, else pad
    glm::vec2 padLook() const { return padLook_; }
    glm::vec2 mouseLook() const { return mouseLook_; } // this frame's motion of a captured mouse
    glm::vec3 acceleration() const { return acceleration_; }
    glm::vec2 screenSize() const { return screen_; }
    bool hasKeyboard() const { return hasKeyboard_; }

    // Vibration: components ask, the platform serves (haptics or a camera shake).
    void vibrate() { ++vibrations_; }
    int vibrations() const { return vibrations_; }

private:
    std::vector<Touch> touches_;
    std::vector<PointerChange> pending_;
    glm::vec2 mouse_{0.0f};
    bool mouseHeld_ = false;
    std::map<std::string, bool> keys_;
    std::map<std::string, int> screenHolds_;
    std::map<std::string, int> keyFrameDown_;
    std::map<std::string, int> keyFrameUp_;
    std::map<std::string, int> keyFrameTaken_;
    int frame_ = 0;
    int primaryDownFrame_ = -1;
    glm::vec2 padMove_{0.0f};
    glm::vec2 padLook_{0.0f};
    glm::vec2 mouseLookPending_{0.0f};
    glm::vec2 mouseLook_{0.0f};
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
    glm::vec2 screen_{1280.0f, 720.0f};
    int vibrations_ = 0;
    bool hasKeyboard_ = false;
};

} // namespace gk
