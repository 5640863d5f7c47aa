#include "puzzles/DinamiteItem.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "puzzles/DinamiteTrigger.h"

namespace gk {

void DinamiteItem::onTriggerEnter(Collider&) {
    inTrigger = true;
    ButtonTake->setActive(true);
}

void DinamiteItem::onTriggerExit(Collider&) {
    inTrigger = false;
    ButtonTake->setActive(false);
}

void DinamiteItem::update() {
    // Only ever shows the indicator; it never hides it.
    if (store().getText("DinamiteInstalled") == "true") DinamiteIndicator->setActive(true);
}

void DinamiteItem::TakeKey() {
    DinamiteTrigger::hadDinamite = true;
    ButtonTake->setActive(false);
    DinamiteIndicator->setActive(true);
    rateUs->setActive(true);
    engine().analytics().logEvent("TakedDinamite");
    store().setText("dinamite", "true");
    scene().destroy(object());
}

void DinamiteItem::describe(Fields<DinamiteItem>& f) {
    f.value("inTrigger", &DinamiteItem::inTrigger);
    f.ref("ButtonTake", &DinamiteItem::ButtonTake);
    f.ref("DinamiteIndicator", &DinamiteItem::DinamiteIndicator);
    f.ref("dinamiteHint", &DinamiteItem::dinamiteHint);
    f.ref("rateUs", &DinamiteItem::rateUs);
    f.handler("TakeKey", &DinamiteItem::TakeKey);
}

} // namespace gk

GK_COMPONENT(DinamiteItem)
