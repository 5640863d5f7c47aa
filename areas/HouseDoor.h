#pragma once
// The house doors, one rule for every way into and out of a house: while the player stands in a
// door's volume its button is shown, leaving hides it, and the button moves the player to the
// door's marker (position only: the player keeps facing as before). There is no scene load, no
// fade and no animation.
//
// The player's body carries the door and receives the reports of the volumes it passes through;
// a door tells its volume by the name of that volume's object ("EnterTrigger3"), and any other
// name does nothing. The button is shown at every step inside, so a button something else hid
// comes back at once. Each door is a scene type of its own (`HouseInThree`, `HouseExitFour`),
// with the field and handler names its scene files use and its parameters: its volume names, the
// item that bars it, and what its notice does (the table in HouseDoor.cpp).
//
// A barred door (house two without the pliers, house eight without the red key) reads its item at
// every step, so it opens without the player leaving the volume. House four has two doors in one
// component, each with its own volume, button, marker and handler, tested one after the other.
// House one's door moves every collider that leaves one of its object's volumes to `warpExit`,
// whatever its name (see HouseDoor.cpp). The code-lock house's way in answers no volume: its
// button is wired in the scene.

#include "engine/Component.h"

namespace gk {

template <class T> class RunFact;
using RunFlag = RunFact<bool>;
struct HouseDoorKind;

class HouseDoor : public Component {
public:
    Ref<SceneObject> player;       // the object moved: the player
    Ref<SceneObject> marker;       // the first door's destination: its position
    Ref<SceneObject> button;       // the first door's button, shown while the player is in its volume
    Ref<SceneObject> secondMarker; // house four's second door: its destination
    Ref<SceneObject> secondButton; // house four's second door: its button
    Ref<SceneObject> notice;       // a barred door's notice (the item it needs, or what it guards)
    Ref<SceneObject> warpExit;     // house one: where every collider leaving its volumes is put

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // The buttons: the player to the first door's marker, or to the second's.
    void enterFirst();
    void enterSecond();

private:
    friend bool registerHouseDoors();

    bool open() const;
    void offer(Ref<SceneObject>& doorButton);
    void withdraw(Ref<SceneObject>& doorButton);
    void moveTo(const Ref<SceneObject>& doorMarker);

    const HouseDoorKind* kind_ = nullptr; // the scene type's parameters; set when it is made
};

// When a barred door shows its notice.
enum class DoorNotice {
    None,        // no notice
    WhileBarred, // until the item is held (house two: "you need the pliers")
    Always,      // whenever the player is at the door (house eight)
};

// A door scene type: the names its scene files use and the parameters of its rule.
struct HouseDoorKind {
    const char* type;                        // the scene type name ("HouseInThree")
    const char* volume;                      // the first door's volume name; "": it answers none
    const char* player = "Player";           // scene field of `player`
    const char* marker = "";                 // scene field of `marker`
    const char* button = "";                 // scene field of `button`; "": none
    const char* handler = "FirstHouseEnter"; // scene handler of `enterFirst`
    const char* secondVolume = "";           // house four's second door, as the first; "": one door
    const char* secondMarker = "";
    const char* secondButton = "";
    const char* secondHandler = "SecondHouseEnter";
    const char* notice = "";                   // scene field of `notice`; "": none
    DoorNotice noticeShown = DoorNotice::None; // when the notice shows
    const RunFlag* gate = nullptr;             // the item the door needs; null: it is open
    const char* warpExit = "";                 // scene field of `warpExit`; "": nothing is warped
};

} // namespace gk
