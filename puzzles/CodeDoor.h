#pragma once
// The door the code lock guards: a swinging door like DoorScript (the swing and the buttons are
// DoorSwing's), locked instead by the code typed on the code panel (`CodeDoor.doorKey`, set
// there, never stored, never reset during a run of the app). Only the player entering its volume
// makes it offer a button, but any collider leaving withdraws it. Its open button also logs
// "OpenDoorCOde". Nothing is stored.

#include "puzzles/DoorSwing.h"

namespace gk {

class CodeDoor : public DoorSwing {
public:
    void onTriggerEnter(Collider& other) override;

    void OpenButton();

    static void describe(Fields<CodeDoor>& f);

protected:
    bool unlocked() const override;
};

} // namespace gk
