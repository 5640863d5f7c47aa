#pragma once
// The way out of the code-lock house (house six): standing in its exit volume offers the leave
// button, which moves the player back behind the code door.
// The player's body carries this component and meets the volume named "ExitTrigger6"; any other
// name is ignored. The move changes the position only: the player keeps facing as before.

#include "engine/Component.h"

namespace gk {

class CodeLockexit : public Component {
public:
    Ref<SceneObject> Player; // the player object that is moved
    Ref<SceneObject>
        SpawnPoint6leave; // marker behind the code door, outside house six; its position is the destination
    Ref<SceneObject>
        ButtonExit; // the leave button, hidden until the player stands in the volume; bound to FirstHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<CodeLockexit>& f);
};

} // namespace gk
