#pragma once
// A prompt that waits for a calm moment: the rate prompt asked for at a pickup. Shown by whoever
// asks (the dynamite's take handler shows this object in place of the prompt), it shows `prompt`
// once no monster has the player in sight and no panel is open, and has stayed so for `settle`
// seconds; then it hides itself. Asked for mid-chase, it waits until the chase is over.

#include "engine/Component.h"

#include <vector>

namespace gk {

class CalmPrompt : public Component {
public:
    Ref<SceneObject> prompt;                // the prompt shown at the calm moment
    std::vector<Ref<SceneObject>> monsters; // each with an AnimationController: "isIdle" false is a chase
    float settle = 1.0f;                    // seconds of real time the calm must last first; default 1

    void onEnable() override { calmSince_ = -1.0; }
    void update() override;

    // No monster chases and no panel is open.
    bool calm() const;

    static void describe(Fields<CalmPrompt>& f);

private:
    double calmSince_ = -1.0; // real-time second the calm began; negative while not calm
};

} // namespace gk
