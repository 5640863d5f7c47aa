#pragma once
// Turns pointer changes into press, drag and release events on UI elements: the topmost graphic
// under the pointer picks the object, the nearest object upwards that handles pointers gets the
// events. A press ending on the element it began on is a click. A press on no UI element taps
// the collider under it in the main camera's view.

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace gk {

class Engine;
class Graphic;
class SceneObject;

struct PointerEvent {
    int pointerId = 0;        // finger id, -1 for the mouse
    vec2 position{0.0f};      // screen pixels, origin bottom left
    vec2 pressPosition{0.0f}; // where the press began
    vec2 delta{0.0f};         // movement since the last event of this pointer
};

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void process(const std::vector<PointerChange>& changes);
    // The topmost raycast graphic under `screen`, or null.
    Graphic* raycast(vec2 screen) const;
    // The object that would receive a press at `screen`, or null.
    SceneObject* pressTargetAt(vec2 screen) const;
    bool pressed(int pointerId) const { return pointers_.count(pointerId) != 0; }
    void clear() { pointers_.clear(); }

private:
    struct Press {
        // Null for a press on nothing; reads as null once the object is destroyed under the finger
        // (doors and puzzles remove objects while a press is held).
        Ref<SceneObject> target;
        vec2 pressPosition{0.0f};
        vec2 last{0.0f};
    };
    void down(const PointerChange& c);
    void move(const PointerChange& c);
    void up(const PointerChange& c);
    void tapWorld(vec2 screen);
    template <class F> void send(SceneObject& target, const char* what, F&& f);

    Engine& engine_;
    std::map<int, Press> pointers_;
};

} // namespace gk
