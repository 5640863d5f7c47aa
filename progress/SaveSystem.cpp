#include "progress/SaveSystem.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

#include <array>

namespace gk {

namespace {

// An item whose being held shows in the scene: its pickup gone, its icon in the item bar.
struct Item {
    RunFlag& held;                           // says the player has it; its row says what restores it
    Ref<SceneObject> SaveSystem::*pickup;    // where it lies in the world
    Ref<SceneObject> SaveSystem::*indicator; // its icon
};

// In the order they are put back: first those kept for the run by their flags alone, then those
// the store keeps, whose empty references end the restore.
const std::array<Item, 7> kItems{{
    {fact::redKey, &SaveSystem::redKeyItem, &SaveSystem::redKeyItemIndicator},
    {fact::roofHammer, &SaveSystem::hammerItem, &SaveSystem::hammerIndicator},
    {fact::pliers, &SaveSystem::pliersItem, &SaveSystem::pliersIndicator},
    {fact::doorKey, &SaveSystem::redKey, &SaveSystem::indicatorRedKey},
    {fact::dinamiteHeld, &SaveSystem::dinamite, &SaveSystem::dinamiteIndicator},
    {fact::lighterHeld, &SaveSystem::lighter, &SaveSystem::lighterIndicator},
    {fact::carKey, &SaveSystem::carKey, &SaveSystem::indicatorCarKey},
}};

} // namespace

void SaveSystem::restoreItem(const SavedTruth& saved, Ref<SceneObject>& pickup, RunFlag& flag,
                             Ref<SceneObject>& indicator) {
    bool taken = saved.in(store());
    pickup->setActive(!taken);
    flag = taken;
    indicator->setActive(taken);
}

void SaveSystem::keepHeld(bool flag, Ref<SceneObject>& pickup, Ref<SceneObject>& indicator) {
    if (!flag || !pickup || !indicator) return;
    pickup->setActive(false);
    indicator->setActive(true);
}

void SaveSystem::start() {
    for (const Item& item : kItems) {
        if (const SavedTruth* saved = findSavedTruth(item.held.info().restored))
            restoreItem(*saved, this->*item.pickup, item.held, this->*item.indicator);
        else keepHeld(item.held, this->*item.pickup, this->*item.indicator);
    }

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
