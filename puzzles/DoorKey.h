#pragma once
// The door key lying in the world. Taking it opens the key-locked doors at once and is saved under
// "redKey" (the door key's key, although its indicator is the blue one).
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class DoorKey : public Component {
public:
    bool inTrigger = false;            // a collider is inside; no component reads it
    Ref<SceneObject> ButtonTake;       // the take button; its press is bound to TakeKey
    Ref<SceneObject> KeyIndicatorblue; // the door key's inventory icon

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void TakeKey();

    static void describe(Fields<DoorKey>& f);
};

} // namespace gk
