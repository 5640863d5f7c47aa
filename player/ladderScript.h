#pragma once
// A ladder volume: the player standing in it rises along its own up axis until it leaves.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class ladderScript : public Component {
public:
    Ref<SceneObject> playerOBJ{"playerOBJ"};  // the player while inside
    bool canClimb = false;
    float speed = 1.0f;                       // metres per second; default 1

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    static void describe(Fields<ladderScript>& f);
};

} // namespace gk
