#include "services/ItmsandHntsAccess.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "state/Facts.h"

namespace gk {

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

void ItmsandHntsAccess::itemone() { fact::nextReward = 1; }
void ItmsandHntsAccess::itemtwo() { fact::nextReward = 2; }
void ItmsandHntsAccess::itemthree() { fact::nextReward = 3; }
void ItmsandHntsAccess::item4() { fact::nextReward = 4; }
void ItmsandHntsAccess::item5() { fact::nextReward = 5; }
void ItmsandHntsAccess::item6() { fact::nextReward = 6; }
void ItmsandHntsAccess::Access6() { fact::nextReward = 7; }
void ItmsandHntsAccess::Access1() { fact::nextReward = 8; }
void ItmsandHntsAccess::Access2() { fact::nextReward = 9; }
void ItmsandHntsAccess::Access3() { fact::nextReward = 10; }
void ItmsandHntsAccess::Access4() { fact::nextReward = 11; }
void ItmsandHntsAccess::Access5() { fact::nextReward = 12; }
void ItmsandHntsAccess::Reviveee() { fact::nextReward = 13; }
void ItmsandHntsAccess::intes() { fact::nextReward = 14; }
void ItmsandHntsAccess::getMyDonkey() { fact::nextReward = 15; }
void ItmsandHntsAccess::letsStart() { fact::nextReward = 16; }

void ItmsandHntsAccess::describe(Fields<ItmsandHntsAccess>& f) {
    f.handler("itemone", &ItmsandHntsAccess::itemone);
    f.handler("itemtwo", &ItmsandHntsAccess::itemtwo);
    f.handler("itemthree", &ItmsandHntsAccess::itemthree);
    f.handler("item4", &ItmsandHntsAccess::item4);
    f.handler("item5", &ItmsandHntsAccess::item5);
    f.handler("item6", &ItmsandHntsAccess::item6);
    f.handler("Access6", &ItmsandHntsAccess::Access6);
    f.handler("Access1", &ItmsandHntsAccess::Access1);
    f.handler("Access2", &ItmsandHntsAccess::Access2);
    f.handler("Access3", &ItmsandHntsAccess::Access3);
    f.handler("Access4", &ItmsandHntsAccess::Access4);
    f.handler("Access5", &ItmsandHntsAccess::Access5);
    f.handler("Reviveee", &ItmsandHntsAccess::Reviveee);
    f.handler("intes", &ItmsandHntsAccess::intes);
    f.handler("getMyDonkey", &ItmsandHntsAccess::getMyDonkey);
    f.handler("letsStart", &ItmsandHntsAccess::letsStart);
}

} // namespace gk

GK_COMPONENT(ItmsandHntsAccess)
