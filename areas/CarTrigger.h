#pragma once
// The class-wide flags of CarTrigger, which other components read and set. Its behaviour in the
// scene comes with the car; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class CarTrigger {
public:
    static inline bool key = false;  // the car key has been taken
    static inline bool remonted = false;  // four wheels are mounted: the car is repaired

    static void describe(Fields<CarTrigger>& f);
};

} // namespace gk
