#pragma once
// The two doors of house four, each with its own volume, button and marker inside. The player's
// body carries this component; the two volume names are tested one after the other, so standing
// in both shows both buttons. The moves keep the player's facing.

#include "engine/Component.h"

namespace gk {

class HouseInFour : public Component {
public:
    Ref<SceneObject> Player;          // the player object that is moved
    Ref<SceneObject> SpawnPointfour;  // marker inside, behind the first door ("EnterTrigger4")
    Ref<SceneObject> ButtonIn;        // the first door's enter button; bound to FirstHouseEnter
    Ref<SceneObject> SpawnPointfour2; // marker inside, behind the second door ("EnterTrigger4_2")
    Ref<SceneObject> ButtonIn2;       // the second door's enter button; bound to SecondHouseEnter

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();
    void SecondHouseEnter();

    static void describe(Fields<HouseInFour>& f);
};

} // namespace gk
