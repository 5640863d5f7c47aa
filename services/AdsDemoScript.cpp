/*
 * Runs the rewarded-video loop of a scene. start copies saved unlocks into the run facts and loads
 * a video; loadRwrd shows it when ready; an earned reward becomes a fact or a saved unlock
 * according to fact::nextReward, which must be written before the reward is granted; closing loads
 * the next video. update polls those facts and acts on them, so reward reports and scene changes
 * meet through shared state, except for the loading screen, which starts directly. Revival also
 * searches for a spot out of the monsters' sight.
 */
#include "services/AdsDemoScript.h"

#include "engine/Ads.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "monsters/AIExample.h"
#include "monsters/BasicAIController.h"
#include "monsters/Chase.h"
#include "player/DieManager.h"
#include "state/Facts.h"

#include <limits>

namespace gk {

namespace {

// The scene field of what each unlock reveals, unlock 1 first.
constexpr const char* kRevealFields[kUnlocks] = {"Item_1", "Item_2", "Item_3", "Item_4",  "Item_5",  "Item_6",
                                                 "Item_7", "Item_8", "Item_9", "Item_10", "Item_11", "Item_12"};

} // namespace

void AdsDemoScript::start() {
    // A missing vignette reference costs only the vignette: the error is logged and the rest of
    // start still runs.
    try {
        setUpVignette(*this);
    } catch (const MissingReference& e) { log().error(object().path() + ": AdsDemoScript: no vignette: " + e.what()); }
    startBackgroundImages(*this);
    // Done before the service check, so unlocks saved in earlier sessions are revealed even where
    // no ads service exists.
    for (int n = 1; n <= fact::unlocks.count(); ++n) fact::unlocks.set(n, fact::savedUnlocks.in(store(), n));
    AdsService* ads = engine().ads();
    if (!ads) {
        log().info(object().path() + ": AdsDemoScript: no ads service, so no rewarded video");
        return;
    }
    ads->setiOSAppPauseOnBackground(true);
    ads->initialize(engine().setting("adsAppId"), nullptr);
    CreateAndLoadRewardedAd();
}

void AdsDemoScript::update() {
    // Unlocks count from 1 and the array from 0, so unlock 12 shows reveals[11]. A locked one is
    // left as the scene set it.
    for (int n = 1; n <= kUnlocks; ++n)
        if (fact::unlocks.get(n)) reveals[n - 1]->setActive(true);
    // The fact is not cleared here, so each frame keeps the donkey shown and out of the pen.
    if (fact::donkeyReward) {
        donkeyy->setActive(true);
        fact::donkeyInPen = false;
    }
    if (fact::revivalDue) {
        // Cleared first, so one reward gives one revival even if a step of it throws.
        fact::revivalDue = false;
        Respawntest();
    }
}

void AdsDemoScript::onDestroy() {
    // Reports still on their way must not reach a controller that is gone.
    if (!rewardedAd) return;
    rewardedAd->unsubscribe();
}

// The capture undone where death lives; the spot is chosen last, once the monsters stand again.
void AdsDemoScript::Respawntest() {
    DieManager::revive({GorrakAttck, otherAttacks, gorrakk1, gorrakk2, DiePanel, Player, Playerrr},
                       [this] { return revivalSpot(); });
}

namespace {

constexpr float kClearOfMonsters = 8.0f; // metres a revived player stands at least from any monster

} // namespace

// Whether any monster would see, or reach, a player standing at `point` right now. The two
// Gorraks are looked at even while the capture still hides them: the revival shows them again.
bool AdsDemoScript::watched(const vec3& point) const {
    auto near = [&](const SceneObject& m) { return glm::distance(m.transform().position(), point) < kClearOfMonsters; };
    std::vector<const Chase*> gorraks;
    for (const Ref<SceneObject>* g : {&gorrakk1, &gorrakk2})
        if (*g)
            if (const Chase* c = (*g)->getComponent<Chase>()) gorraks.push_back(c);
    // One already added by reference may turn up again here; testing it twice changes nothing.
    for (const Chase* c : scene().findObjectsOfType<Chase>()) gorraks.push_back(c);
    for (const Chase* c : gorraks)
        if (Chase::sees(c->transform(), point) || near(c->object())) return true;
    for (const AIExample* dead : scene().findObjectsOfType<AIExample>())
        if (dead->inSightCone(point) || near(dead->object())) return true;
    for (const BasicAIController* guard : scene().findObjectsOfType<BasicAIController>())
        if (glm::distance(guard->transform().position(), point) < guard->m_DetectionRadius) return true;
    return false;
}

// Picks the clear spot nearest to the capture. With SpawnPoint clear at 20 m and extra spots
// watched at 5 m and clear at 12 m, SpawnPoint is taken first, the 5 m spot is refused and the 12
// m one wins.
vec3 AdsDemoScript::revivalSpot() const {
    const vec3 fallback = SpawnPoint->transform().position();
    const vec3 caught = Playerrr->transform().position();
    vec3 best = fallback;
    float bestDistance = std::numeric_limits<float>::infinity();
    auto consider = [&](const vec3& spot) {
        float d = glm::distance(spot, caught);
        // The cheap distance test goes first and spares the monster scan for spots that cannot
        // win; on a tie the earlier spot stays.
        if (d >= bestDistance || watched(spot)) return;
        best = spot;
        bestDistance = d;
    };
    // Competes like the other spots. If it is watched, bestDistance stays infinite, so a clear
    // spot at any distance beats it, yet best still holds it should none be clear.
    consider(fallback);
    for (const Ref<SceneObject>& s : SpawnPoints)
        if (s) consider(s->transform().position());
    return best;
}

void AdsDemoScript::CreateAndLoadRewardedAd() {
    AdsService* ads = engine().ads();
    if (!ads) return;
    // The old video's reports are cut before it is replaced, so they cannot be taken for the new
    // one's.
    if (rewardedAd) rewardedAd->unsubscribe();
    rewardedAd = ads->createRewarded(engine().setting("adsRewardedUnitId"));
    // Every report runs inside the engine's guard, as a hook does.
    rewardedAd->onLoaded = report("HandleRewardedAdLoaded", [this] { HandleRewardedAdLoaded(); });
    rewardedAd->onFailedToLoad = report<const std::string&>(
        "HandleRewardedAdFailedToLoad", [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); });
    rewardedAd->onOpening = report("HandleRewardedAdOpening", [this] { HandleRewardedAdOpening(); });
    rewardedAd->onFailedToShow = report<const std::string&>(
        "HandleRewardedAdFailedToShow", [this](const std::string& m) { HandleRewardedAdFailedToShow(m); });
    rewardedAd->onUserEarnedReward =
        report<const AdReward&>("HandleUserEarnedReward", [this](const AdReward& r) { HandleUserEarnedReward(r); });
    rewardedAd->onClosed = report("HandleRewardedAdClosed", [this] { HandleRewardedAdClosed(); });
    AdRequest request;
    request.testDevices.push_back("SIMULATOR");
    // Loading starts only after the handlers are set, so no report of this load can be missed.
    rewardedAd->load(request);
}

void AdsDemoScript::reqRwrd() {
    if (rewardedAd && !rewardedAd->isLoaded()) CreateAndLoadRewardedAd();
}

void AdsDemoScript::loadRwrd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        return;
    }
    log().info("Rewarded ad is not ready yet");
}

void AdsDemoScript::HandleRewardedAdLoaded() { log().info("HandleRewardedAdLoaded event received"); }

void AdsDemoScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    log().info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsDemoScript::HandleRewardedAdOpening() { log().info("HandleRewardedAdOpening event received"); }

void AdsDemoScript::HandleRewardedAdFailedToShow(const std::string& message) {
    log().info("HandleRewardedAdFailedToShow event received with message: " + message);
}

// The service's own reward (type, amount) is not used: the player chose before the video.
void AdsDemoScript::HandleUserEarnedReward(const AdReward&) {
    Reward reward = static_cast<Reward>(static_cast<int>(fact::nextReward));
    // unlockOf gives 0 for rewards that are not unlocks, which go on to the switch. The fact feeds
    // the next update, the store the next load of the scene.
    if (int n = unlockOf(reward)) {
        fact::unlocks.set(n, true);
        fact::savedUnlocks.save(store(), n);
        return;
    }
    switch (reward) {
        case Reward::Revive: fact::revivalDue = true; break;
        case Reward::Donkey: fact::donkeyReward = true; break;
        case Reward::Start: loadingScreen(); break;
        default: break; // none chosen, nothing, or a number no reward has
    }
}

void AdsDemoScript::HandleRewardedAdClosed() {
    // A fresh video is requested after each close, with or without a reward earned, so the next
    // offer has one on the way.
    CreateAndLoadRewardedAd();
    log().info("HandleRewardedAdClosed event received");
}

void AdsDemoScript::loadingScreen() {
    thiss->setActive(true);
    startSequence(loadingSequence(engine(), kStartBuildIndex));
}

void AdsDemoScript::describe(Fields<AdsDemoScript>& f) {
    f.ref("thiss", &AdsDemoScript::thiss);
    f.ref("GorrakAttck", &AdsDemoScript::GorrakAttck);
    f.ref("gorrakk1", &AdsDemoScript::gorrakk1);
    f.ref("gorrakk2", &AdsDemoScript::gorrakk2);
    f.ref("Player", &AdsDemoScript::Player);
    f.ref("SpawnPoint", &AdsDemoScript::SpawnPoint);
    f.ref("DiePanel", &AdsDemoScript::DiePanel);
    f.ref("Playerrr", &AdsDemoScript::Playerrr);
    f.refs("SpawnPoints", &AdsDemoScript::SpawnPoints);
    f.refs("otherAttacks", &AdsDemoScript::otherAttacks);
    f.ref("donkeyy", &AdsDemoScript::donkeyy);
    for (size_t i = 0; i < kUnlocks; ++i) f.ref(kRevealFields[i], &AdsDemoScript::reveals, i);
    describeLoadingScreen(f);
    f.handler("reqRwrd", &AdsDemoScript::reqRwrd);
    f.handler("loadRwrd", &AdsDemoScript::loadRwrd);
    f.handler("Respawntest", &AdsDemoScript::Respawntest);
    f.handler("CreateAndLoadRewardedAd", &AdsDemoScript::CreateAndLoadRewardedAd);
    f.handler("loadingScreen", &AdsDemoScript::loadingScreen);
}

} // namespace gk

GK_COMPONENT(AdsDemoScript)
