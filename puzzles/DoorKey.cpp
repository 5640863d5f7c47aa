/*
 * The trigger reports show and hide the take button, and its press runs TakeKey, which records the
 * key, shows its icon and removes the object.
 */
#include "puzzles/DoorKey.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void DoorKey::onTriggerEnter(Collider&) {
    inTrigger = true;
    ButtonTake->setActive(true);
}

void DoorKey::onTriggerExit(Collider&) {
    inTrigger = false;
    ButtonTake->setActive(false);
}

void DoorKey::TakeKey() {
    // DoorScript::unlocked reads this flag and not the store, so the door answers without a
    // reload.
    fact::doorKey = true;
    ButtonTake->setActive(false);
    fact::savedDoorKey.save(store());
    KeyIndicatorblue->setActive(true);
    scene().destroy(object());
}

void DoorKey::describe(Fields<DoorKey>& f) {
    f.value("inTrigger", &DoorKey::inTrigger);
    f.ref("ButtonTake", &DoorKey::ButtonTake);
    f.ref("KeyIndicatorblue", &DoorKey::KeyIndicatorblue);
    f.handler("TakeKey", &DoorKey::TakeKey);
}

} // namespace gk

GK_COMPONENT(DoorKey)
