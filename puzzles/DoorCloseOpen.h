#pragma once
// A door opened by its animation: while the player stands in the volume it shows TextOpen (or
// TextClose when the door cannot be opened), and a stay report with the E key held fires the
// door's trigger parameter and removes this prompt for good (the door's animation carries on).
// On a touch screen the TextOpen prompt itself holds E while pressed (a KeyBinding on it).

#include "engine/Component.h"

#include <string>

namespace gk {

class DoorCloseOpen : public Component {
public:
    Ref<SceneObject> TextOpen;  // the prompt shown at a door that opens
    Ref<SceneObject> TextClose; // the text shown at a door that does not open
    Ref<SceneObject> Door;      // carries the animation controller that opens the door
    std::string NameTriggers;   // the controller's trigger parameter that opens it
    bool OpenBool = false;      // this door can be opened; default false

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Fields<DoorCloseOpen>& f);
};

} // namespace gk
