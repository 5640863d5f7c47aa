#include "progress/SaveSystem.h"

#include "areas/CarTrigger.h"
#include "areas/HouseInEight.h"
#include "areas/HouseIntwo.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "puzzles/DinamiteTrigger.h"
#include "puzzles/DoorScript.h"
#include "puzzles/HummerTriggerDoor.h"
#include "puzzles/LighterTrigger.h"

namespace gk {

bool SaveSystem::restoreItem(const char* key, Ref<SceneObject>& pickup, bool& flag, Ref<SceneObject>& indicator) {
    bool taken = store().getText(key) == "true";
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
    keepHeld(HouseInEight::RedKey, redKeyItem, redKeyItemIndicator);
    keepHeld(HummerTriggerDoor::Hammer, hammerItem, hammerIndicator);
    keepHeld(HouseIntwo::Pliers, pliersItem, pliersIndicator);
    restoreItem("redKey", redKey, DoorScript::doorKey, indicatorRedKey);
    restoreItem("dinamite", dinamite, DinamiteTrigger::hadDinamite, dinamiteIndicator);
    restoreItem("lighter", lighter, LighterTrigger::ligher, lighterIndicator);
    restoreItem("carKey", carKey, CarTrigger::key, indicatorCarKey);

    bool installed = store().getText("DinamiteInstalled") == "true";
    bool exploded = store().getText("explosed") == "true";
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
