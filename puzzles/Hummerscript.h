#pragma once
// The hammer lying in the world. Taking it lets the boarded door be broken; it is not saved.
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class Hummerscript : public Component {
public:
    Ref<SceneObject> TakeHammer;      // the take button; its press is bound to Hammer
    Ref<SceneObject> IndicatorHammer; // the hammer's inventory icon

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Hammer();

    static void describe(Fields<Hummerscript>& f);
};

} // namespace gk
