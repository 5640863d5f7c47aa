#pragma once
// The capture: when the player's object (its name exactly "Player"; the tag is not looked at)
// enters this volume, both monsters go, the monster's attack is shown, a revive earned before
// this death is dropped, the player is hidden and the die panel is shown. Nothing is stored and
// the time scale is left alone: the die panel's buttons decide what follows. Every entry
// captures again, so a revived player can be caught anew.
//
// The graveyard's dead capture with the same rule and their own close-up (`GorrakAttacking`
// names it); `DieTitle` and `words`, when set, put this capture's words on the die panel's title
// ("THE DEAD GOT YOU"), which its `CaptureWords` turns back to the usual words when it closes.

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace gk {

class GorrakAttack : public Component {
public:
    Ref<SceneObject> MainGorrak1;     // the first monster in the world
    Ref<SceneObject> MainGorrak2;     // the second monster in the world
    Ref<SceneObject> GorrakAttacking; // the monster lunging at the camera, shown on capture
    Ref<SceneObject> DiePanel;        // the die panel
    Ref<SceneObject> Playerr;         // the player object
    Ref<Text> DieTitle;               // optional: the die panel's title
    std::string words;                // written into DieTitle at the capture; empty: left as it is

    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<GorrakAttack>& f);
};

} // namespace gk
