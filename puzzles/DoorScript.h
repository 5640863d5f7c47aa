#pragma once
// A swinging door on its hinge, opened and closed with on-screen buttons once the door key has
// been taken (`DoorScript.doorKey`); the swing and the buttons are DoorSwing's. Any collider
// entering its volume makes it offer a button; any collider leaving withdraws it. The volume
// sits on this object, round the hinge, so it covers the same ground at every angle; the solid
// leaf is a kinematic child that turns with it. Nothing is stored.

#include "puzzles/DoorSwing.h"

namespace gk {

class DoorScript : public DoorSwing {
public:
    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<DoorScript>& f);

protected:
    bool unlocked() const override;
};

} // namespace gk
