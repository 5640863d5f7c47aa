/*
 * Keeps no state of its own: update derives both buttons from the engine's pause flag, so exactly
 * one is switched on. The handlers change just that flag, and the buttons follow at the next
 * update.
 */
#include "progress/AudioSwitch.h"

#include "engine/Audio.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void AudioSwitch::update() {
    bool off = engine().audio().paused();
    OnButton->setActive(off);
    OffButton->setActive(!off);
}

void AudioSwitch::AudioOff() { engine().audio().setPaused(true); }

void AudioSwitch::AudioOn() { engine().audio().setPaused(false); }

void AudioSwitch::describe(Fields<AudioSwitch>& f) {
    f.ref("OnButton", &AudioSwitch::OnButton);
    f.ref("OffButton", &AudioSwitch::OffButton);
    f.handler("AudioOff", &AudioSwitch::AudioOff);
    f.handler("AudioOn", &AudioSwitch::AudioOn);
}

} // namespace gk

GK_COMPONENT(AudioSwitch)
