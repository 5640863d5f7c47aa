#pragma once
// The class-wide flags of CodeDoor, which other components read and set. Its behaviour in the
// scene comes with the code lock; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class CodeDoor {
public:
    static inline bool doorKey = false;  // the typed code matched: the code door opens

    static void describe(Fields<CodeDoor>& f);
};

} // namespace gk
