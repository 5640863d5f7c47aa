#pragma once
// The dynamite lying in the world. Taking it lets it be placed at the rocks, shows the rate
// prompt and is saved under "dinamite". While it lies there, its indicator is shown every frame
// once the store says dynamite has been placed.
// Any collider entering its volume offers the take button; any collider leaving hides it.

#include "engine/Component.h"

namespace gk {

class DinamiteItem : public Component {
public:
    bool inTrigger = false;             // a collider is inside; no component reads it
    Ref<SceneObject> ButtonTake;        // the take button; its press is bound to TakeKey
    Ref<SceneObject> DinamiteIndicator; // the dynamite's inventory icon
    Ref<SceneObject> dinamiteHint;      // a hint no step uses
    Ref<SceneObject> rateUs;            // the rate prompt, its buttons wired in the scene

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    void TakeKey();

    static void describe(Fields<DinamiteItem>& f);
};

} // namespace gk
