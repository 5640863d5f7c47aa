#pragma once
// The red key lying in the world. Taking it opens house eight and the lift; it is not saved.
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class RedKey : public Component {
public:
    bool inTriggere = false;          // a collider is inside; no component reads it
    Ref<SceneObject> ButtonTake;      // the take button; its press is bound to TakeKey
    Ref<SceneObject> KeyIndicatorred; // the red key's inventory icon

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void TakeKey();

    static void describe(Fields<RedKey>& f);
};

} // namespace gk
