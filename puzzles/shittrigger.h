#pragma once
// A note trigger: while any collider stays in the volume the first note is shown, and any
// collider leaving hides it. No collider test: whatever walks in shows the note.

#include "engine/Component.h"

namespace gk {

class shittrigger : public Component {
public:
    Ref<SceneObject> pass1; // the note shown while a collider is inside

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<shittrigger>& f);
};

} // namespace gk
