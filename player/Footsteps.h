#pragma once
// The player's footsteps sound of the ground underfoot: before each step starts, the footstep
// source beside FPSController gets the clip of the GroundSound box holding the body (grass
// elsewhere) and a slightly different pitch, so no two steps in a row sound alike. List it before
// FPSController on the player, so the step it starts in a frame already has its ground.
//   {"type": "Footsteps", "elsewhere": "footstep_grass"}

#include "engine/Audio.h"
#include "engine/Component.h"

#include <string>

namespace gk {

class Footsteps : public Component {
public:
    std::string elsewhere = "footstep_grass"; // the clip outside every GroundSound box; default grass
    float pitchSpread = 0.06f;                // steps play at 1 ± this pitch; default 0.06

    void start() override;
    void update() override;

    static void describe(Fields<Footsteps>& f);

private:
    Ref<AudioSource> source_{"source_"};
    unsigned step_ = 0;       // counts the steps, for the pitch
    bool wasPlaying_ = false; // a step sounded last frame
};

} // namespace gk
