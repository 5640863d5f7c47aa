#pragma once
// The on-screen joystick: lives on the stick's background image, whose first child is the knob.
// A press on it is handled as a drag; the deflection is proportional to the distance from the
// pivot, clipped to the unit circle, with no dead zone.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace gk {

class MobileInput : public Component {
public:
    Ref<Image> joystick{"joystick"};     // the background image on this object
    Ref<Image> stickChild{"stickChild"}; // the knob: the image on the first child
    vec2 InputV{0.0f};                   // deflection, each axis in -1..1, length at most 1

    void start() override;

    // The stick's x and y, or the platform's "Horizontal" / "Vertical" axis where the stick
    // reads exactly 0 (keyboard, game pad).
    float Horizontal() const;
    float Vertical() const;

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Fields<MobileInput>& f);

private:
    void placeKnob(vec2 local);
};

} // namespace gk
