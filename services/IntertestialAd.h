#pragma once
// A full-screen video from the service's sample unit ("adsInterstitialUnitId"): requested by
// `Intr` (or `RequestInterstitial`), shown by `GameOver` once it is loaded.

#include "engine/Ads.h"
#include "engine/Component.h"

#include <memory>

namespace gk {

class IntertestialAd : public Component {
public:
    void RequestInterstitial();
    void Intr();
    void GameOver();

    void onDestroy() override;
    static void describe(Fields<IntertestialAd>& f);

private:
    std::shared_ptr<VideoAd> interstitial; // null until the first request
};

} // namespace gk
