#pragma once
// Which of the donkey's on-screen objects a game scene starts with, from two flags that last for
// the run of the app (never stored): the donkey in its pen or its empty pen, and the offer panel.
// The donkey reward of the ad controller clears `donkey`, which leads the donkey away at once (a
// player who watched a video for it must not find it still in the way); `removeDonkey` ends the
// reward, and the donkey is back from the next scene start.

#include "engine/Component.h"

namespace gk {

class DonkeyController : public Component {
public:
    Ref<SceneObject> donkeyPanell; // the donkey offer panel
    Ref<SceneObject> donkeyRemove; // shown at scene start while `donkey` is false
    Ref<SceneObject> donkeyAdd;    // shown at scene start while `donkey` is true

    void start() override;
    void update() override;

    // The offer panel's "later": it stays hidden at every scene start of this run.
    void later();
    // Ends the donkey reward: the donkey is back in its pen from the next scene start.
    void removeDonkey();

    static void describe(Fields<DonkeyController>& f);
};

} // namespace gk
