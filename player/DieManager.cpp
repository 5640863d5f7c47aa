/*
 * Readies a rewarded video at start and gives the panel two ways out of the scene, both exposed as
 * handlers through describe.
 */
#include "player/DieManager.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace gk {

void DieManager::start() { prepareRewardedVideo(adsController, *this); }

void DieManager::restart() {
    // Erased before the load, so the reloaded scene does not start from the old values.
    store().eraseAll();
    engine().loadScene(scene().buildIndex());
}

void DieManager::menu() {
    engine().loadScene("Menu");
    engine().analytics().logEvent("InmenuFromDie");
}

void DieManager::describe(Fields<DieManager>& f) {
    f.ref("adsController", &DieManager::adsController);
    f.handler("restart", &DieManager::restart);
    f.handler("menu", &DieManager::menu);
}

} // namespace gk

GK_COMPONENT(DieManager)
