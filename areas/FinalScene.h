#pragma once
// The class-wide flags of FinalScene, which other components read and set. Its behaviour in the
// scene comes with the ending volume; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class FinalScene {
public:
    static inline bool lighter = false;  // never set by the game: false for the whole run

    static void describe(Fields<FinalScene>& f);
};

} // namespace gk
