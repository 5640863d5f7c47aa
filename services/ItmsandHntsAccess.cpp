#include "services/ItmsandHntsAccess.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "state/Facts.h"

namespace gk {

namespace {

// Each offer's selector, as the scene's buttons call it, and the reward it chooses. The Access
// selectors number from 7 with Access6 first, then Access1 .. Access5 for 8 .. 12.
struct Offer {
    const char* selector;
    Reward reward;
};

constexpr Offer kOffers[] = {
    {"itemone", Reward::Unlock1},  {"itemtwo", Reward::Unlock2},  {"itemthree", Reward::Unlock3},
    {"item4", Reward::Unlock4},    {"item5", Reward::Unlock5},    {"item6", Reward::Unlock6},
    {"Access6", Reward::Unlock7},  {"Access1", Reward::Unlock8},  {"Access2", Reward::Unlock9},
    {"Access3", Reward::Unlock10}, {"Access4", Reward::Unlock11}, {"Access5", Reward::Unlock12},
    {"Reviveee", Reward::Revive},  {"intes", Reward::Nothing},    {"getMyDonkey", Reward::Donkey},
    {"letsStart", Reward::Start},
};

} // namespace

// The analytics start-up: check the service's dependencies in the background; the status comes
// back on the main loop. The game goes on either way, and events are sent either way.
void ItmsandHntsAccess::start() {
    Log& log = this->log();
    Ref<ItmsandHntsAccess> self = ref<ItmsandHntsAccess>();
    bool asked = engine().analytics().checkDependencies([&log, self](const std::string& status) {
        if (status != "Available") {
            log.error("Could not resolve all analytics dependencies: " + status);
            return;
        }
        if (ItmsandHntsAccess* me = self.get()) me->available = true;
    });
    if (!asked) log.info(object().path() + ": no analytics service to start");
}

void ItmsandHntsAccess::select(Reward reward) { fact::nextReward = static_cast<int>(reward); }

void ItmsandHntsAccess::describe(Fields<ItmsandHntsAccess>& f) {
    for (const Offer& offer : kOffers) {
        Reward reward = offer.reward;
        f.handler(offer.selector, [reward](ItmsandHntsAccess& s) { s.select(reward); });
    }
}

} // namespace gk

GK_COMPONENT(ItmsandHntsAccess)
