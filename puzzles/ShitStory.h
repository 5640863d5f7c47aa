#pragma once
// A note trigger: while any collider stays in the volume the story note is shown, and any
// collider leaving hides it. No collider test: whatever walks in shows the note.

#include "engine/Component.h"

namespace gk {

class ShitStory : public Component {
public:
    Ref<SceneObject> storyshit; // the note shown while a collider is inside

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<ShitStory>& f);
};

} // namespace gk
