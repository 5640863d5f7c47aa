/*
 * Initializes the ads service at scene start with the app id from the settings, ignoring what the
 * callback reports; without a service it logs an error and stops.
 */
#include "services/AdManager.h"

#include "engine/Ads.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace gk {

void AdManager::start() {
    AdsService* ads = engine().ads();
    if (!ads) {
        log().error(object().path() + ": AdManager: no ads service");
        return;
    }
    ads->initialize(engine().setting("adsAppId"), [](const std::string&) {});
}

void AdManager::describe(Fields<AdManager>&) {}

} // namespace gk

GK_COMPONENT(AdManager)
