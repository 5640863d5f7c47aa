/*
 * Offers the pliers while a collider stays in the volume; the press sets the run's fact, swaps the
 * button for the inventory icon and removes the item.
 */
#include "puzzles/pliers.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void pliers::onTriggerStay(Collider&) { ButtonTake->setActive(true); }

void pliers::onTriggerExit(Collider&) { ButtonTake->setActive(false); }

void pliers::TakePliers() {
    fact::pliers = true;
    ButtonTake->setActive(false);
    PliersIndicator->setActive(true);
    // Last, because this component belongs to that object.
    scene().destroy(object());
}

void pliers::describe(Fields<pliers>& f) {
    f.ref("PliersIndicator", &pliers::PliersIndicator);
    f.ref("ButtonTake", &pliers::ButtonTake);
    f.handler("TakePliers", &pliers::TakePliers);
}

} // namespace gk

GK_COMPONENT(pliers)
