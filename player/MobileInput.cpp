/*
 * Turns pointer positions on the stick into InputV, which Horizontal and Vertical then report.
 * Press and drag share one path that also moves the knob, and release sets both back to the
 * centre.
 */
#include "player/MobileInput.h"

#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace gk {

void MobileInput::start() {
    if (auto* image = object().getComponent<Image>()) joystick = image->ref<Image>();
    Transform* knob = transform().child(0);
    if (auto* image = knob ? knob->object().getComponent<Image>() : nullptr) stickChild = image->ref<Image>();
}

// Each axis falls back by itself: with the stick at (0, 1), this still reads the platform's axis.
float MobileInput::Horizontal() const { return InputV.x != 0.0f ? InputV.x : input().getAxis("Horizontal"); }

float MobileInput::Vertical() const { return InputV.y != 0.0f ? InputV.y : input().getAxis("Vertical"); }

void MobileInput::onPointerDown(const PointerEvent& e) { onDrag(e); }

void MobileInput::onDrag(const PointerEvent& e) {
    RectTransform* rect = joystick ? joystick->rect() : nullptr;
    vec2 local;
    if (!rect || !rect->screenPointToLocal(e.position, local)) return;
    vec2 size = rect->size();
    // An empty rectangle would make the division below meaningless, so the last deflection stays.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // Half the size is full deflection: 50 right of the pivot on a width of 200 gives 0.5.
    InputV = vec2(2.0f * local.x / size.x, 2.0f * local.y / size.y);
    // A corner at (1, 1) becomes about (0.71, 0.71).
    if (glm::length(InputV) > 1.0f) InputV = glm::normalize(InputV);
    placeKnob(InputV * size * 0.5f);
}

void MobileInput::onPointerUp(const PointerEvent&) {
    InputV = vec2(0.0f);
    placeKnob(vec2(0.0f));
}

void MobileInput::placeKnob(vec2 local) {
    // Without a knob the stick still steers; only the knob stays still.
    RectTransform* knob = stickChild ? stickChild->rect() : nullptr;
    if (knob) knob->anchoredPosition = local;
}

void MobileInput::describe(Fields<MobileInput>& f) { f.value("InputV", &MobileInput::InputV); }

} // namespace gk

GK_COMPONENT(MobileInput)
