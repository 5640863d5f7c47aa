/*
 * Leads the player from the box to the disabling panel while the power is on. The store holds the
 * lasting state and electroDisabled is its copy, which decides whether entering offers the button.
 */
#include "puzzles/ControlPanelScript.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void ControlPanelScript::start() {
    electroDisabled = fact::powerCut.in(store());
    // The models follow the store only here: a cut made now shows the open box from the next load.
    if (!electroDisabled) return;
    openedBox->setActive(true);
    closedBox->setActive(false);
}

void ControlPanelScript::onTriggerEnter(Collider& other) {
    // The power is tested only on entry; a button already showing is hidden by pressing it or by
    // leaving.
    if (other.object().name != "Player" || electroDisabled) return;
    startDisablingBtn->setActive(true);
}

void ControlPanelScript::onTriggerExit(Collider& other) {
    if (other.object().name != "Player") return;
    startDisablingBtn->setActive(false);
}

// DisablingPanelLogic's check saves the cut without touching this field, so it has to be read
// again.
void ControlPanelScript::update() { electroDisabled = fact::powerCut.in(store()); }

void ControlPanelScript::startDisabling() {
    startDisablingBtn->setActive(false);
    disablingPanel->setActive(true);
}

void ControlPanelScript::OnDisabledd() {
    fact::powerCut.save(store());
    // Set at once, so that an entry before the next update is already refused.
    electroDisabled = true;
}

void ControlPanelScript::describe(Fields<ControlPanelScript>& f) {
    f.ref("startDisablingBtn", &ControlPanelScript::startDisablingBtn);
    f.value("electroDisabled", &ControlPanelScript::electroDisabled);
    f.ref("openedBox", &ControlPanelScript::openedBox);
    f.ref("closedBox", &ControlPanelScript::closedBox);
    f.ref("disablingPanel", &ControlPanelScript::disablingPanel);
    f.handler("startDisabling", &ControlPanelScript::startDisabling);
    f.handler("OnDisabledd", &ControlPanelScript::OnDisabledd);
}

} // namespace gk

GK_COMPONENT(ControlPanelScript)
