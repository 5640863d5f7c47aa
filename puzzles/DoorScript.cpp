#include "puzzles/DoorScript.h"

#include "engine/Registry.h"

namespace gk {

void DoorScript::describe(Fields<DoorScript>& f) {
    f.shared("doorKey", &DoorScript::doorKey);
}

} // namespace gk

GK_SHARED_FLAGS(DoorScript)
