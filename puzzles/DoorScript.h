#pragma once
// The class-wide flags of DoorScript, which other components read and set. Its behaviour in the
// scene comes with the doors; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class DoorScript {
public:
    static inline bool doorKey = false;  // the door key has been taken: key-locked doors open

    static void describe(Fields<DoorScript>& f);
};

} // namespace gk
