/*
 * Turns the dynamite into a held item. Taking it sets the in-memory fact that DinamiteTrigger
 * tests before offering its place button, and saves a separate fact to the store. Until then,
 * update watches a third fact, that of placement.
 */
#include "puzzles/DinamiteItem.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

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
    if (fact::dinamitePlaced.in(store())) DinamiteIndicator->setActive(true);
}

void DinamiteItem::TakeKey() {
    fact::dinamiteHeld = true;
    ButtonTake->setActive(false);
    // Needed here because update shows the icon only for placed dynamite, not for dynamite just
    // taken.
    DinamiteIndicator->setActive(true);
    rateUs->setActive(true);
    engine().analytics().logEvent("TakedDinamite");
    fact::savedDinamite.save(store());
    // Removes the pickup after both facts are set.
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
