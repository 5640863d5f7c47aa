#pragma once
// The way out of house eight: standing in its exit volume offers the leave button (called
// ButtonIn here, as on the way in), which moves the player back to the street.
// The player's body carries this component and meets the volume named "ExitTrigger8"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class HouseExiteight : public Component {
public:
    Ref<SceneObject> Player; // the player object that is moved
    Ref<SceneObject>
        SpawnPointSeven; // marker outside house eight's door (named as on the way in); its position is the destination
    Ref<SceneObject>
        ButtonIn; // the leave button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseExiteight>& f);
};

} // namespace gk
