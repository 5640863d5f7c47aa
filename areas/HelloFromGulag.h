#pragma once
// The arrival in the jail: while the arrival animation has not played once through, it waits;
// then it puts the player in the cell, facing the way `pos` faces, shows the jail's canvas,
// hides the hammer and switches its own object off.

#include "engine/AnimationController.h"
#include "engine/Component.h"

namespace gk {

class HelloFromGulag : public Component {
public:
    Ref<AnimationController> anim; // plays the arrival animation on its first layer
    Ref<SceneObject> Player;       // the player object
    Ref<SceneObject> pos;          // where the player is put on arrival, and the way they face
    Ref<SceneObject> hammer;       // a hammer object, hidden on arrival
    Ref<SceneObject> GulagCanvas;  // the jail's on-screen canvas

    void update() override;

    static void describe(Fields<HelloFromGulag>& f);
};

} // namespace gk
