#include "player/TouchField.h"

#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "state/Facts.h"

namespace gk {

void TouchField::onPointerDown(const PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void TouchField::onPointerUp(const PointerEvent&) { Pressed = false; }

void TouchField::update() {
    // A captured mouse (desktop mouse look) drags the field as a finger would.
    if (!Pressed) {
        vec2 drag = input().padLook() * padSpeed * time().unscaledDeltaTime + input().mouseLook();
        TouchDist = drag * sensitivity;
        return;
    }
    // The press's own finger, found by its id: with another finger down first, its index in the
    // list of touches is not its id. The mouse (and a finger already gone) reads the mouse.
    vec2 position = input().mousePosition();
    for (const Touch& t : input().touches())
        if (PointerId >= 0 && t.fingerId == PointerId) position = t.position;
    TouchDist = (position - PointerOld) * sensitivity;
    PointerOld = position;
}

void TouchField::ApplyPlayerLook() {
    float y = fact::lookY.read(store()) * (fact::invertLook.on(store()) ? -1.0f : 1.0f);
    sensitivity = vec2(fact::lookX.read(store()), y);
}

void TouchField::describe(Fields<TouchField>& f) {
    f.value("TouchDist", &TouchField::TouchDist);
    f.value("PointerOld", &TouchField::PointerOld);
    f.value("PointerId", &TouchField::PointerId);
    f.value("Pressed", &TouchField::Pressed);
    f.value("padSpeed", &TouchField::padSpeed);
    f.value("sensitivity", &TouchField::sensitivity);
    f.handler("ApplyPlayerLook", &TouchField::ApplyPlayerLook);
}

} // namespace gk

GK_COMPONENT(TouchField)
