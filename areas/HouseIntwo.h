#pragma once
// The class-wide flags of HouseIntwo, which other components read and set. Its behaviour in the
// scene comes with the houses; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class HouseIntwo {
public:
    static inline bool Pliers = false;  // the pliers have been taken: house two opens

    static void describe(Fields<HouseIntwo>& f);
};

} // namespace gk
