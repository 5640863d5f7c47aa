#include "puzzles/CodeDoor.h"

#include "engine/Registry.h"

namespace gk {

void CodeDoor::describe(Fields<CodeDoor>& f) {
    f.shared("doorKey", &CodeDoor::doorKey);
}

} // namespace gk

GK_SHARED_FLAGS(CodeDoor)
