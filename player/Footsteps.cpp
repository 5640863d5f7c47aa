#include "player/Footsteps.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "player/GroundSound.h"

namespace gk {

void Footsteps::start() { source_ = object().getRef<AudioSource>(); }

// While a step plays it keeps its sound; the next one is readied as soon as it ends.
void Footsteps::update() {
    AudioSource& s = *source_;
    bool playing = s.isPlaying();
    bool ended = wasPlaying_ && !playing;
    wasPlaying_ = playing;
    if (playing) return;
    const std::string* ground = GroundSound::at(transform().position());
    s.clip = ground ? *ground : elsewhere;
    if (!ended) return;
    // A fixed walk through five pitches, one step at a time: varied, and the same in every run.
    static constexpr float kSteps[] = {0.0f, 0.8f, -0.6f, 0.3f, -1.0f};
    s.pitch = 1.0f + pitchSpread * kSteps[++step_ % 5];
}

void Footsteps::describe(Fields<Footsteps>& f) {
    f.value("elsewhere", &Footsteps::elsewhere);
    f.value("pitchSpread", &Footsteps::pitchSpread);
}

} // namespace gk

GK_COMPONENT(Footsteps)
