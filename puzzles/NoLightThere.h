#pragma once
// A dark zone: while anything is inside its volume the light is switched off, and it stays off
// after leaving; nothing here switches it on again.

#include "engine/Component.h"

namespace gk {

class NoLightThere : public Component {
public:
    Ref<SceneObject> Light; // the light switched off in the zone
    bool Inn = false;       // a collider is inside

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    static void describe(Fields<NoLightThere>& f);
};

} // namespace gk
