#include "services/ItmsandHntsAccess.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "services/AdsDemoScript.h"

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

void ItmsandHntsAccess::itemone() { AdsDemoScript::WhatAd = 1; }
void ItmsandHntsAccess::itemtwo() { AdsDemoScript::WhatAd = 2; }
void ItmsandHntsAccess::itemthree() { AdsDemoScript::WhatAd = 3; }
void ItmsandHntsAccess::item4() { AdsDemoScript::WhatAd = 4; }
void ItmsandHntsAccess::item5() { AdsDemoScript::WhatAd = 5; }
void ItmsandHntsAccess::item6() { AdsDemoScript::WhatAd = 6; }
void ItmsandHntsAccess::Access6() { AdsDemoScript::WhatAd = 7; }
void ItmsandHntsAccess::Access1() { AdsDemoScript::WhatAd = 8; }
void ItmsandHntsAccess::Access2() { AdsDemoScript::WhatAd = 9; }
void ItmsandHntsAccess::Access3() { AdsDemoScript::WhatAd = 10; }
void ItmsandHntsAccess::Access4() { AdsDemoScript::WhatAd = 11; }
void ItmsandHntsAccess::Access5() { AdsDemoScript::WhatAd = 12; }
void ItmsandHntsAccess::Reviveee() { AdsDemoScript::WhatAd = 13; }
void ItmsandHntsAccess::intes() { AdsDemoScript::WhatAd = 14; }
void ItmsandHntsAccess::getMyDonkey() { AdsDemoScript::WhatAd = 15; }
void ItmsandHntsAccess::letsStart() { AdsDemoScript::WhatAd = 16; }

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
