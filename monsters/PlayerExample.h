#pragma once
// The player's noise: a press on the screen (the primary pointer going down) plays
// `shootSound` and alerts every monster within `soundIntensity` on the `zombieLayer` layers,
// through walls; colliders there without an `AIExample` are passed over. A monster tagged
// "Zombie" that walks into the player's trigger volume is alerted too.

#include "engine/Audio.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace gk {

class PlayerExample : public Component {
public:
    std::string shootSound;       // clip played on a press; default none
    float soundIntensity = 5.0f;  // metres within which a noise alerts monsters; default 5
    std::vector<int> zombieLayer; // layers (0..31) searched for monsters; default none
    Ref<AudioSource> audioSource; // the own object's audio source, found at start

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void Fire();

    static void describe(Fields<PlayerExample>& f);

private:
    unsigned layerMask() const;
};

} // namespace gk
