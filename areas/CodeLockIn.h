#pragma once
// The way into the code-lock house (house six). It has no volume behaviour and shows no button
// of its own: the prompt behind the open code door is wired to FirstHouseEnter in the scene.
// The move keeps the player's facing.

#include "engine/Component.h"

namespace gk {

class CodeLockIn : public Component {
public:
    Ref<SceneObject> Player;     // the player object that is moved
    Ref<SceneObject> SpawnPoint; // marker inside house six; its position is the destination

    void FirstHouseEnter();

    static void describe(Fields<CodeLockIn>& f);
};

} // namespace gk
