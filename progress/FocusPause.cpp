/*
 * Turns the application's pause notice into a click on pauseButton, so that pausing runs through
 * that button's own handlers.
 */
#include "progress/FocusPause.h"

#include "engine/EngineApi.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace gk {

void FocusPause::onApplicationPause(bool paused) {
    // A time scale of about 0 counts as already paused.
    if (!paused || approximately(time().timeScale, 0.0f)) return;
    Button& button = *pauseButton;
    if (!button.isActiveAndEnabled() || !button.interactable) return;
    button.click();
}

void FocusPause::describe(Fields<FocusPause>& f) { f.ref("pauseButton", &FocusPause::pauseButton); }

} // namespace gk

GK_COMPONENT(FocusPause)
