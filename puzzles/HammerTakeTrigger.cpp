/*
 * Drives the hammer case from two stored facts, the cut power and the taken hammer. The fields
 * electroDisabled and hammer are copies that are read again at the start, at each entry and in
 * every frame, so a value written to them elsewhere does not last. Entry picks the prompt, update
 * shows the matching case and icon, and takeHammer writes only to the store.
 */
#include "puzzles/HammerTakeTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void HammerTakeTrigger::readStore() {
    electroDisabled = fact::powerCut.in(store());
    hammer = fact::caseHammer.in(store());
}

void HammerTakeTrigger::start() { readStore(); }

// Any collider refreshes the flags; only the object named "Player" is offered anything.
void HammerTakeTrigger::onTriggerEnter(Collider& other) {
    readStore();
    // Once the hammer is taken neither prompt appears; before that the power decides which one.
    if (other.object().name != "Player" || hammer) return;
    if (electroDisabled) takeHammerBtn->setActive(true);
    else text->setActive(true);
}

void HammerTakeTrigger::onTriggerExit(Collider& other) {
    if (other.object().name != "Player") return;
    // Both go, since the exit does not know which one the entry showed.
    takeHammerBtn->setActive(false);
    text->setActive(false);
}

void HammerTakeTrigger::update() {
    readStore();
    // With the power cut and the hammer not yet taken, the open case and the hammer show, and the
    // closed case and the icon are hidden.
    hammerItem->setActive(!hammer);
    hammerIndicator->setActive(hammer);
    caseClosed->setActive(!electroDisabled);
    caseOpened->setActive(electroDisabled);
}

// The next frame takes the hammer out of the case and shows its icon.
void HammerTakeTrigger::takeHammer() {
    fact::caseHammer.save(store());
    takeHammerBtn->setActive(false);
}

void HammerTakeTrigger::describe(Fields<HammerTakeTrigger>& f) {
    f.ref("text", &HammerTakeTrigger::text);
    f.ref("takeHammerBtn", &HammerTakeTrigger::takeHammerBtn);
    f.value("electroDisabled", &HammerTakeTrigger::electroDisabled);
    f.value("hammer", &HammerTakeTrigger::hammer);
    f.ref("caseOpened", &HammerTakeTrigger::caseOpened);
    f.ref("caseClosed", &HammerTakeTrigger::caseClosed);
    f.ref("hammerItem", &HammerTakeTrigger::hammerItem);
    f.ref("hammerIndicator", &HammerTakeTrigger::hammerIndicator);
    f.handler("takeHammer", &HammerTakeTrigger::takeHammer);
}

} // namespace gk

GK_COMPONENT(HammerTakeTrigger)
