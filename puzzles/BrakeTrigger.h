#pragma once
// A prompt that swaps the player's view for a separate game view: the player (tagged "Player")
// inside its volume is offered the start button. In the village it looks through the broken wall
// of house six into the room beyond; `stopGame` (the view's back button) brings play back.

#include "engine/Component.h"

namespace gk {

class BrakeTrigger : public Component {
public:
    Ref<SceneObject> thisObj;  // hidden while the game view is on
    Ref<SceneObject> btnStart; // the start button; its press is bound to startGame
    Ref<SceneObject> camGame;  // the game view's camera, with its back button
    Ref<SceneObject> Player;   // the player
    Ref<SceneObject> joystick; // the movement joystick

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void startGame();
    // Back to play: the reverse of startGame, the start button left to the next entry.
    void stopGame();

    static void describe(Fields<BrakeTrigger>& f);
};

} // namespace gk
