#pragma once
// The lift door: while a collider stays at it and the lift may be used (`LiftAcess.RedKey`, set
// when the red key is taken), it asks the lift door's clip player for "lIFTdOOR" every frame;
// the clip player starts a clip only once, so the door opens once and stays open. Without the
// flag the lift's text shows instead. Any collider counts.

#include "engine/Component.h"

namespace gk {

class LiftAcess : public Component {
public:
    bool intrigg = false;      // a collider is inside the volume; set by the reports
    Ref<SceneObject> Texteee;  // the text shown while the lift stays shut
    Ref<SceneObject> LiftDoor; // carries the lift door's clips ("lIFTdOOR") on its clip player

    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<LiftAcess>& f);
};

} // namespace gk
