#pragma once
// The sound switch: each frame it offers the action that reverses the current audio pause,
// whichever component changed it (OnButton while sound is paused, OffButton while it plays).

#include "engine/Component.h"

namespace gk {

class AudioSwitch : public Component {
public:
    Ref<SceneObject> OnButton{"OnButton"};   // turns sound back on; shown while it is paused
    Ref<SceneObject> OffButton{"OffButton"}; // pauses all sound; shown while it plays

    void update() override;
    void AudioOff();
    void AudioOn();

    static void describe(Fields<AudioSwitch>& f);
};

} // namespace gk
