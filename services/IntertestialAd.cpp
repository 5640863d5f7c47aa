/*
 * Holds one full-screen video at a time: a request creates and loads it, replacing the one held, a
 * later GameOver shows it, and destroying the component unsubscribes from its reports.
 */
#include "services/IntertestialAd.h"

#include "engine/Ads.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void IntertestialAd::RequestInterstitial() {
    AdsService* ads = engine().ads();
    if (!ads) throw MissingReference("the ads service");
    interstitial = ads->createInterstitial(engine().setting("adsInterstitialUnitId"));
    interstitial->load(AdRequest{});
}

void IntertestialAd::Intr() { RequestInterstitial(); }

void IntertestialAd::GameOver() {
    // Calling this before any request throws, while a video not yet loaded is passed over
    // silently.
    if (!interstitial) throw MissingReference("interstitial (no video requested yet)");
    if (interstitial->isLoaded()) interstitial->show();
}

void IntertestialAd::onDestroy() {
    if (interstitial) interstitial->unsubscribe();
}

void IntertestialAd::describe(Fields<IntertestialAd>& f) {
    f.handler("RequestInterstitial", &IntertestialAd::RequestInterstitial);
    f.handler("Intr", &IntertestialAd::Intr);
    f.handler("GameOver", &IntertestialAd::GameOver);
}

} // namespace gk

GK_COMPONENT(IntertestialAd)
