/*
 * Passes a fixed level number to the engine from each of three button handlers, keeping no state
 * here; describe registers the handlers under the names that buttons bind to.
 */
#include "progress/MainMenu.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"

namespace gk {

void MainMenu::LowQuality() { engine().setQualityLevel(0, true); }
void MainMenu::MediumQuality() { engine().setQualityLevel(2, true); }
void MainMenu::UltraQuality() { engine().setQualityLevel(4, true); }

void MainMenu::describe(Fields<MainMenu>& f) {
    f.handler("LowQuality", &MainMenu::LowQuality);
    f.handler("MediumQuality", &MainMenu::MediumQuality);
    f.handler("UltraQuality", &MainMenu::UltraQuality);
}

} // namespace gk

GK_COMPONENT(MainMenu)
