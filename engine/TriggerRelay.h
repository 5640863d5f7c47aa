#pragma once
// A relay for trigger volumes: runs its bindings when a collider of the given tag enters or
// leaves the volume on its object, so a scene can show a prompt, or switch a light, without
// game code. With a shared flag named, it enters only while the flag is true (checked at every
// step inside, so a flag turning true while the player stands there counts):
//   {"type": "TriggerRelay", "tag": "Player", "flag": "CodeDoor.doorKey",
//    "onEnter": [{"target": "enter6", "component": "ShowHide", "handler": "Show"}],
//    "onExit": [{"target": "enter6", "component": "ShowHide", "handler": "Hide"}]}
// Its `shows` object is the prompt pattern without wiring: shown at every step such a collider
// is inside (a prompt something else hid comes back), hidden when one leaves.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/ui/Binding.h"

#include <string>
#include <vector>

namespace gk {

class TriggerRelay : public Component {
public:
    std::string tag = "Player";   // tag of the colliders it answers; "": any collider
    std::string flag;             // shared flag ("Type.name") that must be true; "": none
    std::vector<Binding> onEnter; // run when such a collider is inside (and the flag holds)
    std::vector<Binding> onExit;  // run when it leaves, after onEnter ran
    Ref<SceneObject> shows;       // shown while such a collider is inside; empty: none

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override { entered_ = false; }

    static void describe(Fields<TriggerRelay>& f) {
        f.value("tag", &TriggerRelay::tag);
        f.value("flag", &TriggerRelay::flag);
        f.value("onEnter", &TriggerRelay::onEnter);
        f.value("onExit", &TriggerRelay::onExit);
        f.ref("shows", &TriggerRelay::shows);
    }

private:
    bool answers(const Collider& other) const;
    bool flagHolds() const;

    bool entered_ = false; // onEnter ran and onExit has not yet
};

} // namespace gk
