/*
 * Carries out the pause panel's buttons by acting directly on the engine's time, audio, scene and
 * URL calls. The component has no state of its own: whether the game is paused is read from the
 * time scale, so time stopped by other code counts as a pause here too.
 */
#include "progress/PuseControl.h"

#include "engine/Analytics.h"
#include "engine/Audio.h"
#include "engine/EngineApi.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace gk {

// A scale of 0.5 counts as running and becomes 0; the next call gives 1, not 0.5.
void PuseControl::togglePause(Time& time) { time.timeScale = approximately(time.timeScale, 0.0f) ? 1.0f : 0.0f; }

void PuseControl::Resume() { togglePause(engine().time()); }

// Uses the audio's pause switch and not its volume, so audioOn has no level to restore.
void PuseControl::audioOff() { engine().audio().setPaused(true); }

void PuseControl::audioOn() { engine().audio().setPaused(false); }

void PuseControl::menu() { engine().loadScene("Menu"); }

void PuseControl::rateUs() {
    engine().openUrl(engine().setting("rateUrl"));
    engine().analytics().logEvent("RateFromPause");
}

void PuseControl::describe(Fields<PuseControl>& f) {
    f.handler("Resume", &PuseControl::Resume);
    f.handler("audioOff", &PuseControl::audioOff);
    f.handler("audioOn", &PuseControl::audioOn);
    f.handler("menu", &PuseControl::menu);
    f.handler("rateUs", &PuseControl::rateUs);
}

} // namespace gk

GK_COMPONENT(PuseControl)
