#pragma once
// The die panel's retry from scratch and its way back to the menu. When the panel first shows
// (the first frame its object is active) it asks the ad controller to have a revive video ready.

#include "engine/Component.h"
#include "engine/RewardedVideos.h"

namespace gk {

class DieManager : public Component {
public:
    Ref<RewardedVideos> adsController; // the ad controller; empty: no video is prepared (logged)

    void start() override;

    // Erases every stored value, then reloads the current scene by its build index.
    void restart();
    // Loads "Menu", then sends "InmenuFromDie".
    void menu();

    static void describe(Fields<DieManager>& f);
};

} // namespace gk
