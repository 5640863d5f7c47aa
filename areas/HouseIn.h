#pragma once
// The door of house one. Standing in the volume named "EnterTrigger" offers the enter button,
// which moves the player's placement to the goal inside (position only, the facing stays).
//
// Whatever collider leaves one of its object's volumes is first put at WarpExit, whatever its
// name. So it rides on an object of its own whose collider meets only the "EnterTrigger" volume
// (a physics layer that meets no other), with WarpExit where that volume stands: the warp then
// puts the door volume back in its place and can never carry off another volume, a pickup or
// the player.

#include "engine/Component.h"

namespace gk {

class HouseIn : public Component {
public:
    Ref<SceneObject> PlayerTransform; // the player's placement: the thing moved
    Ref<SceneObject> TeleportGoal;    // marker inside house one; its position is the destination
    Ref<SceneObject> WarpExit;        // where every collider leaving the volume is put
    Ref<SceneObject> ButtonIn;        // the enter button, hidden until the player stands in the volume

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FirstHouseEnter();

    static void describe(Fields<HouseIn>& f);
};

} // namespace gk
