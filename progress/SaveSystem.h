#pragma once
// Puts the game scene into its saved state when the scene starts: the four stored pickups, their
// indicators and flags, the placed dynamite and the rocks. The red key, the roof hammer and the
// pliers are not stored: their shared flags keep them for the app's run, and so a pickup whose
// flag is set is shown as held (the pickup gone from the world, its indicator shown) at every
// load of the run, after TRY AGAIN too, instead of lying there again beside an empty item bar.

#include "engine/Component.h"
#include "state/Facts.h"

namespace gk {

class SaveSystem : public Component {
public:
    Ref<SceneObject> redKey;            // the door key lying in the world
    Ref<SceneObject> carKey;            // the car key lying in the world
    Ref<SceneObject> lighter;           // the lighter lying in the world
    Ref<SceneObject> dinamite;          // the dynamite lying in the world
    Ref<SceneObject> placedDinamite;    // the dynamite shown placed at the rocks
    Ref<SceneObject> rocks;             // the rock barrier
    Ref<SceneObject> indicatorRedKey;   // inventory icon of the door key
    Ref<SceneObject> indicatorCarKey;   // inventory icon of the car key
    Ref<SceneObject> lighterIndicator;  // inventory icon of the lighter
    Ref<SceneObject> dinamiteIndicator; // inventory icon of the dynamite
    // The pickups kept for the run by their flags; each pair may be left empty.
    Ref<SceneObject> redKeyItem;          // the red key lying in the world
    Ref<SceneObject> redKeyItemIndicator; // its inventory icon
    Ref<SceneObject> hammerItem;          // the hammer on the shed roof
    Ref<SceneObject> hammerIndicator;     // its inventory icon
    Ref<SceneObject> pliersItem;          // the pliers
    Ref<SceneObject> pliersIndicator;     // their inventory icon

    void start() override;

    static void describe(Fields<SaveSystem>& f);

private:
    // Taken: pickup hidden, indicator shown, flag set; not taken: the reverse.
    void restoreItem(const SavedTruth& saved, Ref<SceneObject>& pickup, RunFlag& flag, Ref<SceneObject>& indicator);
    // Held for the run: pickup hidden, indicator shown; otherwise left as the scene has them.
    static void keepHeld(bool flag, Ref<SceneObject>& pickup, Ref<SceneObject>& indicator);
};

} // namespace gk
