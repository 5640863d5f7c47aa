#pragma once
// The class-wide flags of Cat, which other components read and set. Its behaviour in the
// scene comes with the code lock; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class Cat {
public:
    static inline bool isSafeOpened = false;  // never set by the game: false for the whole run

    static void describe(Fields<Cat>& f);
};

} // namespace gk
