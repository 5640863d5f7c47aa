/*
 * Places the dynamite at the rocks, guided by two facts: held, which lives in memory, and placed,
 * which is read from the store. Entering chooses the prompt, the button saves the placement, and
 * later entries are then ignored.
 */
#include "puzzles/DinamiteTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void DinamiteTrigger::start() {
    bool placed = fact::dinamitePlaced.in(store()) && !fact::exploded.in(store());
    if (placed && lighterSpot) lighterSpot->setActive(true);
}

void DinamiteTrigger::onTriggerEnter(Collider& other) {
    if (fact::dinamitePlaced.in(store()) || other.object().tag != "Player") return;
    // Chosen at the moment of entry: dynamite taken while already inside changes the prompt only
    // at the next entry.
    if (fact::dinamiteHeld) buttonPut->setActive(true);
    else hintText->setActive(true);
}

// Any collider leaving hides the prompt, even while the player stays.
void DinamiteTrigger::onTriggerExit(Collider&) {
    buttonPut->setActive(false);
    hintText->setActive(false);
}

// The dynamite's icon stays shown and `DinamiteTrigger.hadDinamite` stays set.
void DinamiteTrigger::putButton() {
    InstalledDinamite->setActive(true);
    buttonPut->setActive(false);
    fact::dinamitePlaced.save(store());
    // start has already run by now, so the spot must be shown here as well.
    if (lighterSpot) lighterSpot->setActive(true);
}

void DinamiteTrigger::describe(Fields<DinamiteTrigger>& f) {
    f.ref("buttonPut", &DinamiteTrigger::buttonPut);
    f.ref("InstalledDinamite", &DinamiteTrigger::InstalledDinamite);
    f.ref("hintText", &DinamiteTrigger::hintText);
    f.ref("lighterSpot", &DinamiteTrigger::lighterSpot);
    f.handler("putButton", &DinamiteTrigger::putButton);
}

} // namespace gk

GK_COMPONENT(DinamiteTrigger)
