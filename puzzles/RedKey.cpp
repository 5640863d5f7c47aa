/*
 * Reports from the item's volume only show or hide the button; the press runs TakeKey, which sets
 * the run's fact and then removes the item.
 */
#include "puzzles/RedKey.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void RedKey::onTriggerEnter(Collider&) {
    inTriggere = true;
    ButtonTake->setActive(true);
}

void RedKey::onTriggerExit(Collider&) {
    inTriggere = false;
    ButtonTake->setActive(false);
}

void RedKey::TakeKey() {
    fact::redKey = true;
    // Hidden here because no leave report follows once the item is destroyed.
    ButtonTake->setActive(false);
    KeyIndicatorred->setActive(true);
    scene().destroy(object());
}

void RedKey::describe(Fields<RedKey>& f) {
    f.value("inTriggere", &RedKey::inTriggere);
    f.ref("ButtonTake", &RedKey::ButtonTake);
    f.ref("KeyIndicatorred", &RedKey::KeyIndicatorred);
    f.handler("TakeKey", &RedKey::TakeKey);
}

} // namespace gk

GK_COMPONENT(RedKey)
