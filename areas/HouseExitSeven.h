#pragma once
// The way out of house seven: standing in its exit volume offers the leave button, which moves
// the player back to the street.
// The player's body carries this component and meets the volume named "ExitTrigger7"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class HouseExitSeven : public Component {
public:
    Ref<SceneObject> Player;          // the player object that is moved
    Ref<SceneObject> SpawnPointseven; // marker outside house seven's door; its position is the destination
    Ref<SceneObject>
        ButtonExit; // the leave button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseExitSeven>& f);
};

} // namespace gk
