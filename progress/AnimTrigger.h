#pragma once
// The first-launch intro: at the door the cut scene plays, and six seconds later the menu loads.
// Once played (the store's "played" is 1) the intro forwards to the menu at once.

#include "engine/Component.h"

namespace gk {

class AnimTrigger : public Component {
public:
    Ref<SceneObject> Obj;    // carries the door's clips ("DoorOpen") on its clip player
    Ref<SceneObject> Fight;  // the cut-scene object
    Ref<SceneObject> Player; // the player, hidden while the cut scene plays
    Ref<SceneObject> Fade;   // the fade overlay

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<AnimTrigger>& f);

private:
    Sequence toMenu();
};

} // namespace gk
