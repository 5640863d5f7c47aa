#pragma once
// The items lying in the world, one take rule for all seven: the door key, the red key, the car
// key, the lighter, the hammer, the pliers and the dynamite. Any collider in the item's volume
// offers its take button (a monster's too); any collider leaving hides it, also while the player
// is still inside. Taking the item sets the fact that unlocks its use elsewhere at once, hides the
// button, shows the item's inventory icon, saves the item where it is saved, and removes the
// item's object (its model, its volume and this component: no leave report follows, and no second
// take). What a saved item looks like after a reload is SaveSystem's restore.
//
// Each item is a scene type of its own (`CarKey`, `pliers`), with the field and handler names its
// scene files use and its parameters: the report that offers it (entering, or every step inside
// for the pliers), the fact it sets, the key it saves and the order of its take's steps (the table
// in Pickup.cpp). An empty reference ends the take at the step that uses it, the steps before it
// done.

#include "engine/Component.h"

#include <vector>

namespace gk {

template <class T> class RunFact;
using RunFlag = RunFact<bool>;
class SavedTruth;
struct PickupKind;

class Pickup : public Component {
public:
    bool inside = false;         // a collider is inside (set on entering, cleared on leaving); no rule reads it
    Ref<SceneObject> button;     // the take button; its press is bound to the take handler
    Ref<SceneObject> indicator;  // the item's inventory icon
    Ref<SceneObject> ratePrompt; // the dynamite's rate prompt, shown on taking (its buttons wired in the scene)
    Ref<SceneObject> hint;       // the dynamite's hint, which no step uses

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    // The take handler.
    void take();

private:
    friend bool registerPickups();

    const PickupKind* kind_ = nullptr; // the scene type's parameters; set when it is made
};

// One step of a take.
enum class TakeStep {
    SetHeld,        // the item's fact := true
    HideButton,     // hide the take button
    Save,           // write the item's key ("true")
    ShowIndicator,  // show the inventory icon
    ShowRatePrompt, // show the rate prompt
    SendTaken,      // send the analytics event of the dynamite taken, "TakedDinamite"
    Remove,         // remove the item's object from the scene
};

// An item scene type: the names its scene files use and the parameters of its rule.
struct PickupKind {
    const char* type;                           // the scene type name ("CarKey")
    const char* button;                         // scene field of `button`
    const char* indicator;                      // scene field of `indicator`
    const char* handler;                        // scene handler of `take`
    std::vector<TakeStep> steps;                // the take, in order
    RunFlag* held = nullptr;                    // the fact the take sets
    const SavedTruth* saved = nullptr;          // the key the take writes; null: the item is not saved
    const char* inside = "";                    // scene field of `inside`; "": none
    bool offeredOnStay = false;                 // the button shows at every step inside, not on entering
    const char* ratePrompt = "";                // scene field of `ratePrompt`; "": none
    const char* hint = "";                      // scene field of `hint`; "": none
    const SavedTruth* shownOnceSaved = nullptr; // while it lies there, the icon shows each frame this holds
};

} // namespace gk
