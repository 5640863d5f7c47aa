#pragma once
// The door of house eight, barred until the red key is taken. Standing in the volume named
// "EnterTrigger8" always shows the notice, and the enter button beside it once the red key is
// taken; the flag is read at every step. The move keeps the player's facing.

#include "engine/Component.h"

namespace gk {

class HouseInEight : public Component {
public:
    Ref<SceneObject> Player;          // the player object that is moved
    Ref<SceneObject> SpawnPointSeven; // marker inside house eight; its position is the destination
    Ref<SceneObject> ButtonIn;        // the enter button, shown with the red key; bound to FirstHouseEnter
    Ref<SceneObject> Texteee;         // the notice shown whenever the player stands at the door

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseInEight>& f);
};

} // namespace gk
