#pragma once
// Puts the game scene into its saved state when the scene starts: the four stored pickups, their
// indicators and flags, the placed dynamite and the rocks.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class SaveSystem : public Component {
public:
    Ref<SceneObject> redKey;             // the door key lying in the world
    Ref<SceneObject> carKey;             // the car key lying in the world
    Ref<SceneObject> lighter;            // the lighter lying in the world
    Ref<SceneObject> dinamite;           // the dynamite lying in the world
    Ref<SceneObject> placedDinamite;     // the dynamite shown placed at the rocks
    Ref<SceneObject> rocks;              // the rock barrier
    Ref<SceneObject> indicatorRedKey;    // inventory icon of the door key
    Ref<SceneObject> indicatorCarKey;    // inventory icon of the car key
    Ref<SceneObject> lighterIndicator;   // inventory icon of the lighter
    Ref<SceneObject> dinamiteIndicator;  // inventory icon of the dynamite

    void start() override;

    static void describe(Fields<SaveSystem>& f);

private:
    // Taken: pickup hidden, indicator shown, flag set; not taken: the reverse.
    bool restoreItem(const char* key, Ref<SceneObject>& pickup, bool& flag, Ref<SceneObject>& indicator);
};

} // namespace gk
