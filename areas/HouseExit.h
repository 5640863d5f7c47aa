#pragma once
// The way out of house one: standing in its exit volume offers the leave button, which moves
// the player back to the street.
// The player's body carries this component and meets the volume named "ExitTrigger"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class HouseExit : public Component {
public:
    Ref<SceneObject> Player;         // the player object that is moved
    Ref<SceneObject> SpawnPointExit; // marker outside house one's door; its position is the destination
    Ref<SceneObject>
        ButtonExit; // the leave button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseExit>& f);
};

} // namespace gk
