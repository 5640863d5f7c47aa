#pragma once
// The look field: while a press that began on it lasts, how far the finger moved since the
// previous frame. A game pad's right stick drags it too, at a steady speed.

#include "engine/Component.h"
#include "engine/Math.h"

namespace gk {

class TouchField : public Component {
public:
    vec2 TouchDist{0.0f};    // pixels moved since the previous frame; (0, 0) when not pressed
    vec2 PointerOld{0.0f};   // the tracked position in the previous frame, pixels
    int PointerId = 0;       // pointer id of the press (finger number; negative for the mouse)
    bool Pressed = false;    // a press on the field is in progress
    float padSpeed = 700.0f; // pixels per second a fully tilted right stick drags; default 700
    vec2 sensitivity{1.0f};  // the player's look speed per axis, multiplying TouchDist; a negative y
                             // inverts the vertical look; read from the player's settings

    void awake() override { ApplyPlayerLook(); }
    void update() override;
    // Reads the look speeds and the inverted look of the player's settings.
    void ApplyPlayerLook();

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Fields<TouchField>& f);
};

} // namespace gk
