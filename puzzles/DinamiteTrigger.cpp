#include "puzzles/DinamiteTrigger.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"

namespace gk {

void DinamiteTrigger::start() {
    bool placed = store().getText("DinamiteInstalled") == "true" && store().getText("explosed") != "true";
    if (placed && lighterSpot) lighterSpot->setActive(true);
}

void DinamiteTrigger::onTriggerEnter(Collider& other) {
    if (store().getText("DinamiteInstalled") == "true" || other.object().tag != "Player") return;
    if (hadDinamite) buttonPut->setActive(true);
    else hintText->setActive(true);
}

// Any collider leaving hides the prompt, even while the player stays.
void DinamiteTrigger::onTriggerExit(Collider&) {
    buttonPut->setActive(false);
    hintText->setActive(false);
}

// The dynamite's icon stays shown and hadDinamite stays set.
void DinamiteTrigger::putButton() {
    InstalledDinamite->setActive(true);
    buttonPut->setActive(false);
    store().setText("DinamiteInstalled", "true");
    if (lighterSpot) lighterSpot->setActive(true);
}

void DinamiteTrigger::describe(Fields<DinamiteTrigger>& f) {
    f.shared("hadDinamite", &DinamiteTrigger::hadDinamite);
    f.ref("buttonPut", &DinamiteTrigger::buttonPut);
    f.ref("InstalledDinamite", &DinamiteTrigger::InstalledDinamite);
    f.ref("hintText", &DinamiteTrigger::hintText);
    f.ref("lighterSpot", &DinamiteTrigger::lighterSpot);
    f.handler("putButton", &DinamiteTrigger::putButton);
}

} // namespace gk

GK_COMPONENT(DinamiteTrigger)
