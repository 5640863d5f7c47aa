#pragma once
// The class-wide flags of LiftAcess, which other components read and set. Its behaviour in the
// scene comes with the lift; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class LiftAcess {
public:
    static inline bool RedKey = false;  // never set by the game: the lift stays locked for the whole run

    static void describe(Fields<LiftAcess>& f);
};

} // namespace gk
