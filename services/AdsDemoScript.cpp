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
#include "state/Facts.h"

#include <limits>

namespace gk {

std::array<Ref<SceneObject>*, 12> AdsDemoScript::itemObjects() {
    return {&Item_1, &Item_2, &Item_3, &Item_4,  &Item_5,  &Item_6,
            &Item_7, &Item_8, &Item_9, &Item_10, &Item_11, &Item_12};
}

void AdsDemoScript::start() {
    try {
        setUpVignette(*this);
    } catch (const MissingReference& e) { log().error(object().path() + ": AdsDemoScript: no vignette: " + e.what()); }
    startBackgroundImages(*this);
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
    auto objects = itemObjects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (fact::unlocks.get(static_cast<int>(i) + 1)) (*objects[i])->setActive(true);
    if (fact::donkeyReward) {
        donkeyy->setActive(true);
        fact::donkeyInPen = false;
    }
    if (fact::revivalDue) {
        fact::revivalDue = false;
        Respawntest();
    }
}

void AdsDemoScript::onDestroy() {
    // Reports still on their way must not reach a controller that is gone.
    if (!rewardedAd) return;
    rewardedAd->unsubscribe();
}

void AdsDemoScript::Respawntest() {
    GorrakAttck->setActive(false);
    for (Ref<SceneObject>& other : otherAttacks)
        if (other) other->setActive(false);
    gorrakk1->setActive(true);
    gorrakk2->setActive(true);
    DiePanel->setActive(false);
    Player->setActive(true);
    Playerrr->transform().setPosition(revivalSpot());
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
    for (const Chase* c : scene().findObjectsOfType<Chase>()) gorraks.push_back(c);
    for (const Chase* c : gorraks)
        if (Chase::sees(c->transform(), point) || near(c->object())) return true;
    for (const AIExample* dead : scene().findObjectsOfType<AIExample>())
        if (dead->inSightCone(point) || near(dead->object())) return true;
    for (const BasicAIController* guard : scene().findObjectsOfType<BasicAIController>())
        if (glm::distance(guard->transform().position(), point) < guard->m_DetectionRadius) return true;
    return false;
}

vec3 AdsDemoScript::revivalSpot() const {
    const vec3 fallback = SpawnPoint->transform().position();
    const vec3 caught = Playerrr->transform().position();
    vec3 best = fallback;
    float bestDistance = std::numeric_limits<float>::infinity();
    auto consider = [&](const vec3& spot) {
        float d = glm::distance(spot, caught);
        if (d >= bestDistance || watched(spot)) return;
        best = spot;
        bestDistance = d;
    };
    consider(fallback);
    for (const Ref<SceneObject>& s : SpawnPoints)
        if (s) consider(s->transform().position());
    return best;
}

void AdsDemoScript::CreateAndLoadRewardedAd() {
    AdsService* ads = engine().ads();
    if (!ads) return;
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
    int reward = fact::nextReward;
    if (reward >= 1 && reward <= 12) {
        fact::unlocks.set(reward, true);
        fact::savedUnlocks.save(store(), reward);
        return;
    }
    if (reward == 13) fact::revivalDue = true;
    else if (reward == 15) fact::donkeyReward = true;
    else if (reward == 16) loadingScreen();
}

void AdsDemoScript::HandleRewardedAdClosed() {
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
    f.ref("Item_1", &AdsDemoScript::Item_1);
    f.ref("Item_2", &AdsDemoScript::Item_2);
    f.ref("Item_3", &AdsDemoScript::Item_3);
    f.ref("Item_4", &AdsDemoScript::Item_4);
    f.ref("Item_5", &AdsDemoScript::Item_5);
    f.ref("Item_6", &AdsDemoScript::Item_6);
    f.ref("Item_7", &AdsDemoScript::Item_7);
    f.ref("Item_8", &AdsDemoScript::Item_8);
    f.ref("Item_9", &AdsDemoScript::Item_9);
    f.ref("Item_10", &AdsDemoScript::Item_10);
    f.ref("Item_11", &AdsDemoScript::Item_11);
    f.ref("Item_12", &AdsDemoScript::Item_12);
    describeLoadingScreen(f);
    f.handler("reqRwrd", &AdsDemoScript::reqRwrd);
    f.handler("loadRwrd", &AdsDemoScript::loadRwrd);
    f.handler("Respawntest", &AdsDemoScript::Respawntest);
    f.handler("CreateAndLoadRewardedAd", &AdsDemoScript::CreateAndLoadRewardedAd);
    f.handler("loadingScreen", &AdsDemoScript::loadingScreen);
}

} // namespace gk

GK_COMPONENT(AdsDemoScript)
