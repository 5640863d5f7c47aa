/*
 * The reports show and hide the take button, and its press runs Hammer, which shows the icon,
 * records the lighter and removes the object.
 */
#include "puzzles/Lighter.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void Lighter::onTriggerEnter(Collider&) { TakeLighter->setActive(true); }

void Lighter::onTriggerExit(Collider&) { TakeLighter->setActive(false); }

void Lighter::Hammer() {
    IndicatorLighter->setActive(true);
    TakeLighter->setActive(false);
    fact::savedLighter.save(store());
    // LighterTrigger looks at this flag and not at the store, so both are set.
    fact::lighterHeld = true;
    scene().destroy(object());
}

void Lighter::describe(Fields<Lighter>& f) {
    f.ref("TakeLighter", &Lighter::TakeLighter);
    f.ref("IndicatorLighter", &Lighter::IndicatorLighter);
    f.handler("Hammer", &Lighter::Hammer);
}

} // namespace gk

GK_COMPONENT(Lighter)
