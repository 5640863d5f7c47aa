#pragma once
// The menu's play buttons: one play button until the garage has been reached, then new game
// and continue. The layout is chosen when the menu opens, and again when the menu's erase has
// just wiped the progress (a CONTINUE into a fresh game would lie to the player).

#include "engine/Component.h"

namespace gk {

class SaveMenuSystem : public Component {
public:
    Ref<SceneObject> defaultPlayButton; // shown until "garageScreamer" is "true"
    Ref<SceneObject> newGameButton;     // shown once the garage has been reached
    Ref<SceneObject> continueButton;    // shown once the garage has been reached

    void start() override;

    void StartGame();
    void deletePrefs();
    // Shows the buttons the store calls for now.
    void ShowPlayButtons();

    static void describe(Fields<SaveMenuSystem>& f);
};

} // namespace gk
