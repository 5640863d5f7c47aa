#pragma once
// The ad controller of the game scene. It keeps one rewarded video loaded, shows it when an offer
// button asks, and grants the reward the player chose before the video (a `Reward`, kept as
// `AdsDemoScript.WhatAd` and written by the offer's selector, `ItmsandHntsAccess`): one of twelve
// unlocks, kept in the store as "Item1".."Item12"; a revival at the spawn point after a capture
// (death's steps, DieManager::revive); the donkey led away; or the start of play through its
// loading screen. Rewards are applied on the main loop, revival and unlock display at the
// controller's next frame.

#include "engine/Ads.h"
#include "engine/Component.h"
#include "engine/RewardedVideos.h"
#include "progress/LoadingScreen.h"
#include "services/Reward.h"
#include "state/Facts.h"

#include <array>
#include <memory>
#include <string>

namespace gk {

class AdsDemoScript : public RewardedVideos, public LoadingScreen {
public:
    Ref<SceneObject> thiss{"thiss"};             // the loading-screen root, shown by loadingScreen
    Ref<SceneObject> GorrakAttck{"GorrakAttck"}; // the monster's close-up shown at a capture
    Ref<SceneObject> gorrakk1{"gorrakk1"};       // the two monsters of normal play
    Ref<SceneObject> gorrakk2{"gorrakk2"};
    Ref<SceneObject> Player{"Player"};         // shown again on revival
    Ref<SceneObject> SpawnPoint{"SpawnPoint"}; // where the revived player stands
    Ref<SceneObject> DiePanel{"DiePanel"};
    Ref<SceneObject> Playerrr{"Playerrr"}; // moved to the spawn point (position only)
    // Further revival spots. The revival takes, of these and SpawnPoint, the one nearest to where
    // the player was caught that no monster sees at that moment (outside every Gorrak's and dead
    // one's sight cone, outside the gravedigger's reach, and 8 m clear of every monster); with
    // none such, SpawnPoint. Empty: SpawnPoint alone, as it is.
    std::vector<Ref<SceneObject>> SpawnPoints;
    std::vector<Ref<SceneObject>> otherAttacks; // other captures' close-ups (the dead's), hidden as GorrakAttck
    Ref<SceneObject> donkeyy{"donkeyy"};        // shown while the donkey reward is active
    // What unlock N reveals (scene fields "Item_1" .. "Item_12"): a hint, a marker over an item, a
    // torch upgrade (scene data).
    std::array<Ref<SceneObject>, kUnlocks> reveals;

    void start() override;
    void update() override;
    void onDestroy() override;

    void reqRwrd() override;
    void loadRwrd();
    void Respawntest();
    void CreateAndLoadRewardedAd();
    void loadingScreen();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    static bool unlocked(int n) { return fact::unlocks.get(n); }
    static void describe(Fields<AdsDemoScript>& f);

    static constexpr int kStartBuildIndex = 2; // the scene the start video leads to

private:
    vec3 revivalSpot() const;
    bool watched(const vec3& point) const;

    std::shared_ptr<VideoAd> rewardedAd; // the current rewarded video; replaced after every close
};

} // namespace gk
