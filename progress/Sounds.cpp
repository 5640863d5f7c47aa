/*
 * Shows the stored music choice as one of two icons and flips it on a tap, changing the store, the
 * icons and the global volume together.
 */
#include "progress/Sounds.h"

#include "engine/Audio.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

// Sets the icons only; the volume is not touched here until a tap.
void Sounds::awake() {
    const std::string& music = fact::music.in(store());
    if (music == "no") {
        Sound->setActive(false);
        SoundMute->setActive(true);
    } else if (music == "yes") {
        Sound->setActive(true);
        SoundMute->setActive(false);
    }
}

void Sounds::onTap() {
    if (fact::music.in(store()) == "yes") {
        fact::music.save(store(), "no");
        Sound->setActive(false);
        // The level stored under fact::volume is neither read nor written here, so the player's
        // slider choice survives the switch.
        engine().audio().setVolume(0.0f);
        SoundMute->setActive(true);
        return;
    }
    fact::music.save(store(), "yes");
    Sound->setActive(true);
    engine().audio().setVolume(1.0f);
    SoundMute->setActive(false);
}

void Sounds::describe(Fields<Sounds>& f) {
    f.ref("Sound", &Sounds::Sound);
    f.ref("SoundMute", &Sounds::SoundMute);
}

} // namespace gk

GK_COMPONENT(Sounds)
