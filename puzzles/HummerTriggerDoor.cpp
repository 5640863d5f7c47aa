#include "puzzles/HummerTriggerDoor.h"

#include "engine/Registry.h"

namespace gk {

void HummerTriggerDoor::describe(Fields<HummerTriggerDoor>& f) {
    f.shared("Hammer", &HummerTriggerDoor::Hammer);
}

} // namespace gk

GK_SHARED_FLAGS(HummerTriggerDoor)
