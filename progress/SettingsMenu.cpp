/*
 * Pauses the game through the global time scale and remembers in a flag that this panel did it.
 * Pausee and Resumee decide by that flag and not by the scale, and both end a pause through
 * resume, which keeps the two in step.
 */
#include "progress/SettingsMenu.h"

#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <sstream>

namespace gk {

void SettingsMenu::resume() {
    // Goes to 1 whatever the scale was before the pause, as that value is not recorded.
    engine().time().timeScale = 1.0f;
    paused = false;
}

void SettingsMenu::Pausee() {
    if (paused) {
        resume();
        return;
    }
    engine().time().timeScale = 0.0f;
    paused = true;
}

void SettingsMenu::Resumee() {
    if (paused) resume();
}

void SettingsMenu::SetVolume(float volume) {
    std::ostringstream line;
    line << "volume " << volume;
    log().info(line.str());
}

void SettingsMenu::SetQuality(int level) { engine().setQualityLevel(level); }

void SettingsMenu::describe(Fields<SettingsMenu>& f) {
    f.value("paused", &SettingsMenu::paused);
    f.handler("Pausee", &SettingsMenu::Pausee);
    f.handler("Resumee", &SettingsMenu::Resumee);
    f.handler("SetVolume", &SettingsMenu::SetVolume);
    f.handler("SetQuality", &SettingsMenu::SetQuality);
}

} // namespace gk

GK_COMPONENT(SettingsMenu)
