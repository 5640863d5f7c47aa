#pragma once
// The stubborn donkey: while the player's object (its name exactly "Player") stays in this volume
// the player cannot walk or look for three seconds of game time, with the seconds left on screen
// and a notice shown. Then the player is let go, and four seconds later the donkey is ready to
// hold again. Leaving early does not free the player: the countdown only ends inside the volume,
// and it goes on from where it stood at the next visit.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "player/FPSController.h"

namespace gk {

class DonkeyAttack : public Component {
public:
    static constexpr float kHold = 3.0f;  // seconds of game time a hold lasts
    static constexpr float kRearm = 4.0f; // seconds of game time from the release to the next hold

    Ref<FPSController> playerMovementRef; // the player's body, switched off while held
    float timeLeft = kHold;               // seconds of the hold still to go; 3 at creation
    Ref<Text> startText;                  // shows the whole seconds left
    Ref<SceneObject> stupped;             // the notice shown while the player stays inside

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // One hold step, once a physics step while the player is inside.
    void stopped();

    static void describe(Fields<DonkeyAttack>& f);

private:
    // Ready again: the hold starts over at its full length.
    Sequence DisableScript();
};

} // namespace gk
