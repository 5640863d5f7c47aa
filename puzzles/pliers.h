#pragma once
// The pliers lying in the world. Taking them opens house two; they are not saved. The take
// button is shown on every stay report, so it comes back while a collider is still inside.
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class pliers : public Component {
public:
    Ref<SceneObject> PliersIndicator; // the pliers' inventory icon
    Ref<SceneObject> ButtonTake;      // the take button; its press is bound to TakePliers

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void TakePliers();

    static void describe(Fields<pliers>& f);
};

} // namespace gk
