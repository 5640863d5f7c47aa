/*
 * Trigger events show and hide the take button, and its press records the key both in memory and
 * in the store before the object removes itself.
 */
#include "puzzles/CarKey.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void CarKey::onTriggerEnter(Collider&) {
    inTrigger = true;
    ButtonTake->setActive(true);
}

void CarKey::onTriggerExit(Collider&) {
    inTrigger = false;
    ButtonTake->setActive(false);
}

void CarKey::TakeKey() {
    fact::carKey = true;
    ButtonTake->setActive(false);
    fact::savedCarKey.save(store());
    KeyIndicator->setActive(true);
    // Kept last, so that no step above works on an object already given up.
    scene().destroy(object());
}

void CarKey::describe(Fields<CarKey>& f) {
    f.value("inTrigger", &CarKey::inTrigger);
    f.ref("ButtonTake", &CarKey::ButtonTake);
    f.ref("KeyIndicator", &CarKey::KeyIndicator);
    f.handler("TakeKey", &CarKey::TakeKey);
}

} // namespace gk

GK_COMPONENT(CarKey)
