#pragma once
// One car wheel lying in the world: the player walking into its volume offers its take button,
// walking out hides it. The button's press is bound to the garage's addWheel1 .. addWheel4.

#include "engine/Component.h"

namespace gk {

class WheelScript : public Component {
public:
    Ref<SceneObject> takeWheel; // the take button of this wheel

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<WheelScript>& f);
};

} // namespace gk
