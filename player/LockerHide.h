#pragma once
// A locker to hide in. Hiding swaps the player for the camera inside the locker: the player
// object is hidden (its controller stops and no trigger sees it) and stands where it was, so
// leaving puts it back exactly there with the same facing. The locker's volume answers any
// collider: every stay offers the hide button, any leaving withdraws it. Nothing is stored.

#include "engine/Component.h"

namespace gk {

class LockerHide : public Component {
public:
    Ref<SceneObject> Lockercamera; // the camera inside the locker
    Ref<SceneObject> Player;       // the player object
    Ref<SceneObject> Inbutton;     // the hide button, bound to Enterr
    Ref<SceneObject> ExitButton;   // the leave button, bound to Exitt
    bool Intrigger = false;        // something is inside the volume; set by the reports

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Enterr();
    void Exitt();

    static void describe(Fields<LockerHide>& f);
};

} // namespace gk
