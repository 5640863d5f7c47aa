/*
 * Adds a small turn every frame, scaled by the frame time so that the rate does not depend on the
 * frame rate.
 */
#include "progress/RotateBar.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace gk {

void RotateBar::update() {
    // At speed 3, a frame of 0.5 s adds 1.5 degrees.
    transform().localRotation = transform().localRotation * euler(0.0f, 0.0f, speed * time().deltaTime);
}

void RotateBar::describe(Fields<RotateBar>& f) { f.value("speed", &RotateBar::speed); }

} // namespace gk

GK_COMPONENT(RotateBar)
