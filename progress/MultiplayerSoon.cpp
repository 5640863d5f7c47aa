#include "progress/MultiplayerSoon.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Services.h"

namespace gk {

void MultiplayerSoon::MultiplayerToast() {
    engine().analytics().logEvent("Multiplayer");
    // Without a place to show it (no activity on the phone) nothing is shown.
    NoticeService* notices = engine().notices();
    if (!notices) return;
    notices->showShort("Multiplayer mode will be available in the next updates!");
}

void MultiplayerSoon::describe(Fields<MultiplayerSoon>& f) {
    f.handler("MultiplayerToast", &MultiplayerSoon::MultiplayerToast);
}

} // namespace gk

GK_COMPONENT(MultiplayerSoon)
