/*
 * The reports show and hide the take button, and its press runs Hammer, which shows the icon, sets
 * the flag and removes the object.
 */
#include "puzzles/Hummerscript.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void Hummerscript::onTriggerEnter(Collider&) { TakeHammer->setActive(true); }

void Hummerscript::onTriggerExit(Collider&) { TakeHammer->setActive(false); }

void Hummerscript::Hammer() {
    IndicatorHammer->setActive(true);
    // HummerTriggerDoor reads this flag at its stay reports, so the boards can be broken from then
    // on.
    fact::roofHammer = true;
    TakeHammer->setActive(false);
    scene().destroy(object());
}

void Hummerscript::describe(Fields<Hummerscript>& f) {
    f.ref("TakeHammer", &Hummerscript::TakeHammer);
    f.ref("IndicatorHammer", &Hummerscript::IndicatorHammer);
    f.handler("Hammer", &Hummerscript::Hammer);
}

} // namespace gk

GK_COMPONENT(Hummerscript)
