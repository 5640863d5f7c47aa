#pragma once
// The lighter lying in the world. Taking it lets placed dynamite be lit; it is saved under
// "lighter".
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class Lighter : public Component {
public:
    Ref<SceneObject> TakeLighter;      // the take button; its press is bound to Hammer
    Ref<SceneObject> IndicatorLighter; // the lighter's inventory icon

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Hammer();

    static void describe(Fields<Lighter>& f);
};

} // namespace gk
