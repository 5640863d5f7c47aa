/*
 * Chooses the menu's play buttons from a single stored truth and provides the handlers that load
 * the game scene and wipe the store. The layout changes only when ShowPlayButtons runs, so after
 * deletePrefs it has to be called again for the buttons to match the store.
 */
#include "progress/SaveMenuSystem.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

namespace gk {

void SaveMenuSystem::start() { ShowPlayButtons(); }

void SaveMenuSystem::ShowPlayButtons() {
    bool reachedGarage = fact::garageScare.in(store());
    if (reachedGarage) {
        // Both branches set all three objects, so the result does not depend on what was shown
        // before. The references are used unchecked and must be filled in the scene.
        newGameButton->setActive(true);
        continueButton->setActive(true);
        defaultPlayButton->setActive(false);
        return;
    }
    newGameButton->setActive(false);
    continueButton->setActive(false);
    defaultPlayButton->setActive(true);
}

void SaveMenuSystem::StartGame() { engine().loadScene("NewScene"); }

// Erases the whole store, so the player's settings kept there go along with the progress.
void SaveMenuSystem::deletePrefs() { store().eraseAll(); }

void SaveMenuSystem::describe(Fields<SaveMenuSystem>& f) {
    f.ref("defaultPlayButton", &SaveMenuSystem::defaultPlayButton);
    f.ref("newGameButton", &SaveMenuSystem::newGameButton);
    f.ref("continueButton", &SaveMenuSystem::continueButton);
    f.handler("StartGame", &SaveMenuSystem::StartGame);
    f.handler("deletePrefs", &SaveMenuSystem::deletePrefs);
    f.handler("ShowPlayButtons", &SaveMenuSystem::ShowPlayButtons);
}

} // namespace gk

GK_COMPONENT(SaveMenuSystem)
