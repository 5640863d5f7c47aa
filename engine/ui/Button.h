#pragma once
// A pressable control: invokes its bindings when a press that began on it ends on it.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/ui/Binding.h"

#include <vector>

namespace gk {

class Button : public Component {
public:
    bool interactable = true;                 // default true
    std::vector<Binding> onClick;             // handlers run on a click, in order
    vec4 pressedTint{0.7f, 0.7f, 0.7f, 1.0f}; // multiplies the image colour while held
    std::string clickClip = "button";         // sound of a click; empty: silent

    bool pressed() const { return pressed_ > 0; }
    // Runs the bindings as a click would.
    void click();

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onDisable() override { pressed_ = 0; }

    static void describe(Fields<Button>& f);

private:
    int pressed_ = 0;
};

class Slider : public Component {
public:
    float minValue = 0.0f;                     // default 0
    float maxValue = 1.0f;                     // default 1
    float value = 0.0f;                        // default 0
    bool wholeNumbers = false;                 // default false
    bool interactable = true;                  // default true
    Ref<SceneObject> fillRect{"fillRect"};     // stretched to the value, optional
    Ref<SceneObject> handleRect{"handleRect"}; // placed at the value, optional
    std::vector<Binding> onValueChanged;       // run with the new value when it changes

    float normalizedValue() const;
    // Sets the value (clamped, rounded for whole numbers); runs the bindings when it changed.
    void setValue(float v);

    bool handlesPointer() const override { return true; }
    void start() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(Fields<Slider>& f);

private:
    void fromPointer(const PointerEvent& e);
    void layout();
};

} // namespace gk
