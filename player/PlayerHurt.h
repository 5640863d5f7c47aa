#pragma once
// Shows a hit on the player, who has no hit points in this game: a receiver of the message
// "ReceiveDamage" that flashes the screen red, shakes the camera and asks for a vibration.
// The damage itself is not counted; a monster that reaches the player captures it instead.

#include "engine/Component.h"
#include "progress/CameraShake.h"
#include "progress/ScreenFade.h"

namespace gk {

class PlayerHurt : public Component {
public:
    Ref<ScreenFade> flash{"flash"};  // a red overlay, restarted from `flashOpacity` on each hit
    Ref<CameraShake> shake{"shake"}; // the camera's shake, given `shakeSeconds` on each hit
    float flashOpacity = 0.6f;       // opacity the flash starts from, 0..1; default 0.6
    float shakeSeconds = 0.35f;      // shake budget per hit, seconds; default 0.35
    int hits = 0;                    // hits taken in this scene

    void ReceiveDamage(float damage);

    static void describe(Fields<PlayerHurt>& f);
};

} // namespace gk
