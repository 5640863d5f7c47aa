#pragma once
// The boarded door: three boards held as kinematic bodies, knocked off in the order a, b, c with a
// button each once the hammer lying in the world (Hummerscript) has been taken; then the break
// buttons give way to the door-open button. Nothing of it is stored: a load puts the boards back.

#include "engine/Collider.h"
#include "engine/Component.h"

namespace gk {

class HummerTriggerDoor : public Component {
public:
    Ref<SceneObject> DoorOpenButton;                              // offered once the three boards are off
    bool broken = false;                                          // all three boards are off
    Ref<RigidBody> rb_a;                                          // board a
    Ref<RigidBody> rb_c;                                          // board c
    Ref<RigidBody> rb_b;                                          // board b
    Ref<SceneObject> texte;                                       // the text shown without the hammer
    Ref<SceneObject> brokeButton_a, brokeButton_b, brokeButton_c; // the break buttons, bound to Broke_a .. Broke_c
    bool broke_a = false;                                         // board a is off
    bool broke_b = false;                                         // board b is off
    bool broke_c = false;                                         // board c is off
    // The knock of the hammer: speed given to a board as it is let go, metres per second along
    // this object's forward, so it tips over as it lands instead of standing on its edge at the
    // foot of the door; default 0.
    float knockSpeed = 0.0f;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    void Broke_a();
    void Broke_b();
    void Broke_c();

    static void describe(Fields<HummerTriggerDoor>& f);

private:
    bool inTriggerDoor = false; // something stays at the door while the hammer is taken
    void hideAllButtons();
    // Lets the board fall; only a board still held gets the knock, so a second press on a board
    // that is off leaves it where it lies.
    void knockOff(RigidBody& board);
};

} // namespace gk
