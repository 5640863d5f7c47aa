#pragma once
// The class-wide flags of HummerTriggerDoor, which other components read and set. Its behaviour in the
// scene comes with the barriers; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class HummerTriggerDoor {
public:
    static inline bool Hammer = false;  // the hammer lying in the world has been taken: the boarded door can be broken

    static void describe(Fields<HummerTriggerDoor>& f);
};

} // namespace gk
