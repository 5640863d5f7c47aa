/*
 * Switches the board, its lights and the controls together, and sets the global time scale, from
 * three named handlers. The paused flag links them: Boardon flips it along with the time scale,
 * Boardoff leaves both alone, and Resumeehelp clears it. After a Boardon that paused, Boardoff by
 * itself therefore leaves the time stopped.
 */
#include "progress/HelpPanel.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <string>

namespace gk {

namespace {

constexpr size_t kLights = 8;

} // namespace

void HelpPanel::Boardon() {
    if (paused) {
        engine().time().timeScale = 1.0f;
        paused = false;
    } else {
        engine().time().timeScale = 0.0f;
        paused = true;
    }
    InfoBoard->setActive(true);
    showControls(false);
    showLights(true);
}

void HelpPanel::Boardoff() {
    InfoBoard->setActive(false);
    showControls(true);
    showLights(false);
}

void HelpPanel::Resumeehelp() {
    // Keeps a time scale set elsewhere from being overwritten with 1.
    if (!paused) return;
    engine().time().timeScale = 1.0f;
    paused = false;
}

void HelpPanel::showControls(bool shown) {
    for (Ref<SceneObject>* control : {&Control1, &Control2, &Control3, &Control4, &Control5, &Control6})
        (*control)->setActive(shown);
}

void HelpPanel::showLights(bool shown) {
    for (size_t i = 0; i < kLights; ++i) {
        // Entries before the missing one are already switched: with six lights, 0 to 5 change and
        // the error names lights[6]. In Boardon the time scale, board and controls have changed by
        // then too.
        if (i >= lights.size() || !lights[i]) throw MissingReference("lights[" + std::to_string(i) + "]");
        lights[i]->setActive(shown);
    }
}

void HelpPanel::describe(Fields<HelpPanel>& f) {
    f.refs("lights", &HelpPanel::lights);
    f.ref("InfoBoard", &HelpPanel::InfoBoard);
    f.ref("Control1", &HelpPanel::Control1);
    f.ref("Control2", &HelpPanel::Control2);
    f.ref("Control3", &HelpPanel::Control3);
    f.ref("Control4", &HelpPanel::Control4);
    f.ref("Control5", &HelpPanel::Control5);
    f.ref("Control6", &HelpPanel::Control6);
    f.value("paused", &HelpPanel::paused);
    f.handler("Boardon", &HelpPanel::Boardon);
    f.handler("Boardoff", &HelpPanel::Boardoff);
    f.handler("Resumeehelp", &HelpPanel::Resumeehelp);
}

} // namespace gk

GK_COMPONENT(HelpPanel)
