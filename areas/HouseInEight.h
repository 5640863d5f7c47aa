#pragma once
// The class-wide flags of HouseInEight, which other components read and set. Its behaviour in the
// scene comes with the houses; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class HouseInEight {
public:
    static inline bool RedKey = false;  // the red key has been taken: house eight opens

    static void describe(Fields<HouseInEight>& f);
};

} // namespace gk
