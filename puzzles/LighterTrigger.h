#pragma once
// The spot from which the placed dynamite is lit. It tests no store key: its object is shown only
// once the dynamite is placed (DinamiteTrigger shows it), and it stands beside the dynamite, not
// inside it, so that it outlives the dynamite by the 4 s of the explosion. The player (tagged
// "Player") with the lighter is offered the explode button, without it a text. The explosion
// shows its effect for 4 s, then hides it and this spot for the rest of the load.

#include "engine/Component.h"

namespace gk {

class LighterTrigger : public Component {
public:
    Ref<SceneObject> buttonExplose;   // the explode button; removed from the scene by the explosion
    Ref<SceneObject> getLighterText;  // the text shown to a player without the lighter
    Ref<SceneObject> stones;          // the rocks
    Ref<SceneObject> placedDinamite;  // the placed dynamite
    Ref<SceneObject> explosiveEffect; // the explosion: flash, fireball, smoke, shake and sound

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void explose();

    static void describe(Fields<LighterTrigger>& f);

private:
    Sequence RemoveEffect(double delay);
};

} // namespace gk
