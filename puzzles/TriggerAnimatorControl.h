#pragma once
// A prop that stirs when the player comes near: the player entering its volume fires one trigger
// parameter on the prop's animation controller, leaving fires another.

#include "engine/Component.h"

#include <string>

namespace gk {

class TriggerAnimatorControl : public Component {
public:
    std::string nameTrigger;         // trigger parameter fired when the player enters
    std::string nameTrigger2;        // trigger parameter fired when the player leaves
    Ref<SceneObject> animatedObject; // carries the animation controller that receives them

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<TriggerAnimatorControl>& f);

private:
    void fire(const std::string& trigger);
};

} // namespace gk
