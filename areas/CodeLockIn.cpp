/*
 * Copies the marker's position onto the player when the handler runs; `describe` registers both
 * references and the handler under their names.
 */
#include "areas/CodeLockIn.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void CodeLockIn::FirstHouseEnter() {
    vec3 goal = SpawnPoint->transform().position();
    Player->transform().setPosition(goal);
}

void CodeLockIn::describe(Fields<CodeLockIn>& f) {
    f.ref("Player", &CodeLockIn::Player);
    f.ref("SpawnPoint", &CodeLockIn::SpawnPoint);
    f.handler("FirstHouseEnter", &CodeLockIn::FirstHouseEnter);
}

} // namespace gk

GK_COMPONENT(CodeLockIn)
