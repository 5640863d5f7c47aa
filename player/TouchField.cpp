#include "player/TouchField.h"

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"

namespace gk {

void TouchField::onPointerDown(const PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void TouchField::onPointerUp(const PointerEvent&) { Pressed = false; }

void TouchField::update() {
    if (!Pressed) {
        TouchDist = input().padLook() * padSpeed * time().unscaledDeltaTime * sensitivity;
        return;
    }
    // A pointer id that is no index into the current touches (the mouse, or a finger whose
    // index has shifted) is tracked by the mouse position.
    const auto& touches = input().touches();
    bool touch = PointerId >= 0 && PointerId < static_cast<int>(touches.size());
    vec2 position = touch ? touches[static_cast<size_t>(PointerId)].position : input().mousePosition();
    TouchDist = (position - PointerOld) * sensitivity;
    PointerOld = position;
}

void TouchField::describe(Fields<TouchField>& f) {
    f.value("TouchDist", &TouchField::TouchDist);
    f.value("PointerOld", &TouchField::PointerOld);
    f.value("PointerId", &TouchField::PointerId);
    f.value("Pressed", &TouchField::Pressed);
    f.value("padSpeed", &TouchField::padSpeed);
    f.value("sensitivity", &TouchField::sensitivity);
}

} // namespace gk

GK_COMPONENT(TouchField)
