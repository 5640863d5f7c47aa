/*
 * Routes the menu's button presses straight to engine and store calls, keeping no state of its
 * own.
 */
#include "progress/MenuController.h"

#include "engine/Analytics.h"
#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"

namespace gk {

void MenuController::StartGame() {
    engine().loadScene("SampleScene");
    engine().analytics().logEvent("StartGame");
}

void MenuController::MoreGames() {
    engine().analytics().logEvent("MoreGames");
    // The address comes from the engine's settings, so it can change without touching this code.
    engine().openUrl(engine().setting("developerPageUrl"));
}

// Empties the whole store, so the captions switch that Captions reads from it goes too.
void MenuController::DeletPrefss() { store().eraseAll(); }

void MenuController::Quit() { engine().quit(); }

void MenuController::describe(Fields<MenuController>& f) {
    f.handler("StartGame", &MenuController::StartGame);
    f.handler("MoreGames", &MenuController::MoreGames);
    f.handler("DeletPrefss", &MenuController::DeletPrefss);
    f.handler("Quit", &MenuController::Quit);
}

} // namespace gk

GK_COMPONENT(MenuController)
