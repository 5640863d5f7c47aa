#pragma once
// The door of house two, barred until the pliers are taken. Standing in the volume named
// "EnterTrigger2" shows the notice while the pliers are missing and the enter button once they
// are taken; the flag is read at every step, so the button appears without leaving the volume
// (the notice then stays up until the player leaves). The move keeps the player's facing.

#include "engine/Component.h"

namespace gk {

class HouseIntwo : public Component {
public:
    Ref<SceneObject> Player;        // the player object that is moved
    Ref<SceneObject> SpawnPointtwo; // marker inside house two; its position is the destination
    Ref<SceneObject> ButtonIn;      // the enter button, shown with the pliers; bound to FirstHouseEnter
    Ref<SceneObject> Textee;        // the notice shown while the pliers are missing

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseIntwo>& f);
};

} // namespace gk
