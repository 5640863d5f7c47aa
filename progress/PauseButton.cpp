/*
 * Adds a pause toggle at start to the Button on the same object, through a binding that names this
 * object, component and handler; TogglePause then passes the engine's time to PuseControl.
 */
#include "progress/PauseButton.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "progress/PuseControl.h"

namespace gk {

void PauseButton::start() {
    Button* button = object().getComponent<Button>();
    if (!button) throw MissingReference("Button (on the pause button's own object)");
    Binding toggle;
    toggle.target = object().ref();
    toggle.component = typeName();
    // Must match the name registered in describe.
    toggle.handler = "TogglePause";
    button->onClick.push_back(toggle);
}

void PauseButton::TogglePause() { PuseControl::togglePause(engine().time()); }

void PauseButton::describe(Fields<PauseButton>& f) { f.handler("TogglePause", &PauseButton::TogglePause); }

} // namespace gk

GK_COMPONENT(PauseButton)
