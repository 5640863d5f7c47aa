#pragma once
// The way out of house two: standing in its exit volume offers the leave button, which moves
// the player back to the street.
// The player's body carries this component and meets the volume named "ExitTrigger2"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class HouseExittwo : public Component {
public:
    Ref<SceneObject> Player;             // the player object that is moved
    Ref<SceneObject> SpawnPointtwoleave; // marker outside house two's door; its position is the destination
    Ref<SceneObject>
        ButtonExit; // the leave button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseExittwo>& f);
};

} // namespace gk
