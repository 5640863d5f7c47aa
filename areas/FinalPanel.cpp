#include "areas/FinalPanel.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

// start runs once, on the panel's first showing: hiding and showing it again logs nothing more.
void FinalPanel::start() { engine().analytics().logEvent("UserWin"); }

void FinalPanel::Exit() {
    engine().analytics().logEvent("ExitFromGameFromFinal");
    engine().quit();
}

void FinalPanel::menu() {
    engine().loadScene("Menu");
    engine().analytics().logEvent("BackFromFinalInMenu");
}

void FinalPanel::rate() {
    engine().analytics().logEvent("RateFromFinal");
    engine().openUrl(engine().setting("rateUrl"));
}

void FinalPanel::describe(Fields<FinalPanel>& f) {
    f.handler("Exit", &FinalPanel::Exit);
    f.handler("menu", &FinalPanel::menu);
    f.handler("rate", &FinalPanel::rate);
}

} // namespace gk

GK_COMPONENT(FinalPanel)
