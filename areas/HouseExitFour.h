#pragma once
// The two ways out of house four, each with its own exit volume, button and marker outside.
// The player's body carries this component; the two volume names are tested one after the
// other, so standing in both shows both buttons. The moves keep the player's facing.

#include "engine/Component.h"

namespace gk {

class HouseExitFour : public Component {
public:
    Ref<SceneObject> Player;               // the player object that is moved
    Ref<SceneObject> SpawnPointfourleave;  // marker outside the first door ("ExitTrigger4")
    Ref<SceneObject> ButtonExit;           // the first way out's leave button; bound to FirstHouseEnter
    Ref<SceneObject> SpawnPointfourleave2; // marker outside the second door ("ExitTrigger4_2")
    Ref<SceneObject> ButtonExit2;          // the second way out's leave button; bound to SecondHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();
    void SecondHouseEnter();

    static void describe(Fields<HouseExitFour>& f);
};

} // namespace gk
