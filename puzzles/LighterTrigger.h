#pragma once
// The class-wide flags of LighterTrigger, which other components read and set. Its behaviour in the
// scene comes with the explosives; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class LighterTrigger {
public:
    static inline bool ligher = false;  // the lighter has been taken: placed dynamite can be lit

    static void describe(Fields<LighterTrigger>& f);
};

} // namespace gk
