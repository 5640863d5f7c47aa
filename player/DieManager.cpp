/*
 * Gives the die panel its retry and menu handlers, while the static `revive` uses only the
 * references and callback its caller passes.
 */
#include "player/DieManager.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"

namespace gk {

void DieManager::start() { prepareRewardedVideo(adsController, *this); }

void DieManager::restart() {
    store().eraseAll();
    engine().loadScene(scene().buildIndex());
}

void DieManager::menu() {
    engine().loadScene("Menu");
    engine().analytics().logEvent("InmenuFromDie");
}

void DieManager::revive(const Revival& revival, const std::function<vec3()>& spot) {
    // No step is rolled back: an empty `secondMonster` leaves the close-ups hidden and the first
    // monster shown, with the die panel still up.
    revival.attack->setActive(false);
    for (const Ref<SceneObject>& other : revival.otherAttacks)
        if (other) other->setActive(false);
    revival.firstMonster->setActive(true);
    revival.secondMonster->setActive(true);
    revival.diePanel->setActive(false);
    revival.player->setActive(true);
    // `spot` runs with the monsters and player already switched on, so it sees the revived scene.
    revival.body->transform().setPosition(spot());
}

void DieManager::describe(Fields<DieManager>& f) {
    f.ref("adsController", &DieManager::adsController);
    f.handler("restart", &DieManager::restart);
    f.handler("menu", &DieManager::menu);
}

} // namespace gk

GK_COMPONENT(DieManager)
