#include "progress/SaveSystem.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

bool SaveSystem::restoreItem(const SavedTruth& saved, Ref<SceneObject>& pickup, RunFlag& flag,
                             Ref<SceneObject>& indicator) {
    bool taken = saved.in(store());
    pickup->setActive(!taken);
    flag = taken;
    indicator->setActive(taken);
    return taken;
}

void SaveSystem::keepHeld(bool flag, Ref<SceneObject>& pickup, Ref<SceneObject>& indicator) {
    if (!flag || !pickup || !indicator) return;
    pickup->setActive(false);
    indicator->setActive(true);
}

void SaveSystem::start() {
    keepHeld(fact::redKey, redKeyItem, redKeyItemIndicator);
    keepHeld(fact::roofHammer, hammerItem, hammerIndicator);
    keepHeld(fact::pliers, pliersItem, pliersIndicator);
    restoreItem(fact::savedDoorKey, redKey, fact::doorKey, indicatorRedKey);
    restoreItem(fact::savedDinamite, dinamite, fact::dinamiteHeld, dinamiteIndicator);
    restoreItem(fact::savedLighter, lighter, fact::lighterHeld, lighterIndicator);
    restoreItem(fact::savedCarKey, carKey, fact::carKey, indicatorCarKey);

    bool installed = fact::dinamitePlaced.in(store());
    bool exploded = fact::exploded.in(store());
    placedDinamite->setActive(installed && !exploded);
    if (!exploded) return;
    rocks->setActive(false);
    placedDinamite->setActive(false);
}

void SaveSystem::describe(Fields<SaveSystem>& f) {
    f.ref("redKey", &SaveSystem::redKey);
    f.ref("carKey", &SaveSystem::carKey);
    f.ref("lighter", &SaveSystem::lighter);
    f.ref("dinamite", &SaveSystem::dinamite);
    f.ref("placedDinamite", &SaveSystem::placedDinamite);
    f.ref("rocks", &SaveSystem::rocks);
    f.ref("indicatorRedKey", &SaveSystem::indicatorRedKey);
    f.ref("indicatorCarKey", &SaveSystem::indicatorCarKey);
    f.ref("lighterIndicator", &SaveSystem::lighterIndicator);
    f.ref("dinamiteIndicator", &SaveSystem::dinamiteIndicator);
    f.ref("redKeyItem", &SaveSystem::redKeyItem);
    f.ref("redKeyItemIndicator", &SaveSystem::redKeyItemIndicator);
    f.ref("hammerItem", &SaveSystem::hammerItem);
    f.ref("hammerIndicator", &SaveSystem::hammerIndicator);
    f.ref("pliersItem", &SaveSystem::pliersItem);
    f.ref("pliersIndicator", &SaveSystem::pliersIndicator);
}

} // namespace gk

GK_COMPONENT(SaveSystem)
