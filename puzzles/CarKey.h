#pragma once
// The car key lying in the world. Taking it lets the repaired car start; it is saved under "carKey".
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class CarKey : public Component {
public:
    bool inTrigger = false;        // a collider is inside; no component reads it
    Ref<SceneObject> ButtonTake;   // the take button; its press is bound to TakeKey
    Ref<SceneObject> KeyIndicator; // the car key's inventory icon

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void TakeKey();

    static void describe(Fields<CarKey>& f);
};

} // namespace gk
