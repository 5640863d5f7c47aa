/*
 * Turns pointer events into binding runs. A button counts the presses held on it and runs its
 * bindings on a click; a slider maps the pointer's x across its own rect to a value. Press and
 * drag on a slider both end in setValue, the one place here that changes the value, moves the
 * visuals and runs the bindings.
 */
#include "engine/ui/Button.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gk {

void Button::click() {
    if (!interactable) return;
    if (!clickClip.empty()) {
        engine().audio().backend().play(clickClip, 0.6f, false);
        engine().audio().countPlay(clickClip);
    }
    // A handler may load a scene or hide this button: each binding runs on its own.
    auto bindings = onClick;
    // Walks the copy, so a handler that changes onClick doesn't disturb the loop.
    for (const auto& b : bindings) b.invoke();
}

void Button::onPointerDown(const PointerEvent&) { ++pressed_; }
// Several fingers may hold the button, hence a count. onDisable resets it mid-press, so a late
// release must stop at zero.
void Button::onPointerUp(const PointerEvent&) { pressed_ = std::max(0, pressed_ - 1); }
void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::describe(Fields<Button>& f) {
    f.value("interactable", &Button::interactable);
    f.value("onClick", &Button::onClick);
    f.value("pressedTint", &Button::pressedTint);
    f.value("clickClip", &Button::clickClip);
}

float Slider::normalizedValue() const {
    // Also keeps equal limits from dividing by zero.
    if (maxValue <= minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValue(float v) {
    // std::clamp needs its bounds in order, and the limits may be set reversed.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Drags that land on the same value, and handlers that set it again, stop here without another
    // round of bindings.
    if (v == value) return;
    value = v;
    layout();
    Value arg = Value::of(static_cast<double>(value));
    auto bindings = onValueChanged;
    for (const auto& b : bindings) b.invoke(&arg);
}

void Slider::start() { layout(); }

void Slider::layout() {
    float t = normalizedValue();
    if (auto* fill = fillRect.get())
        if (auto* r = fill->getComponent<RectTransform>()) r->anchorMax.x = t;
    if (auto* handle = handleRect.get())
        if (auto* r = handle->getComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = t;
}

void Slider::fromPointer(const PointerEvent& e) {
    if (!interactable) return;
    auto* r = object().getComponent<RectTransform>();
    if (!r) return;
    Rect rect = r->screenRect();
    if (rect.size.x <= 0) return;
    // A rect starting at x 100 and 200 wide, pressed at 150, gives 0.25; with limits 0 to 10 that
    // sets 2.5.
    float t = std::clamp((e.position.x - rect.min.x) / rect.size.x, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::onPointerDown(const PointerEvent& e) { fromPointer(e); }
void Slider::onDrag(const PointerEvent& e) { fromPointer(e); }

void Slider::describe(Fields<Slider>& f) {
    f.value("minValue", &Slider::minValue);
    f.value("maxValue", &Slider::maxValue);
    f.value("value", &Slider::value);
    f.value("wholeNumbers", &Slider::wholeNumbers);
    f.value("interactable", &Slider::interactable);
    f.ref("fillRect", &Slider::fillRect);
    f.ref("handleRect", &Slider::handleRect);
    f.value("onValueChanged", &Slider::onValueChanged);
}

} // namespace gk
