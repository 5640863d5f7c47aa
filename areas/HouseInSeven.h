#pragma once
// The door of house seven: standing in its volume offers the enter button, which moves the
// player inside.
// The player's body carries this component and meets the volume named "EnterTrigger7"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class HouseInSeven : public Component {
public:
    Ref<SceneObject> Player;          // the player object that is moved
    Ref<SceneObject> SpawnPointSeven; // marker inside house seven; its position is the destination
    Ref<SceneObject>
        ButtonIn; // the enter button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseInSeven>& f);
};

} // namespace gk
