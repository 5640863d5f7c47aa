#include "puzzles/LighterTrigger.h"

#include "engine/Registry.h"

namespace gk {

void LighterTrigger::describe(Fields<LighterTrigger>& f) {
    f.shared("ligher", &LighterTrigger::ligher);
}

} // namespace gk

GK_SHARED_FLAGS(LighterTrigger)
