#pragma once
// The class-wide flags of DonkeyController, which other components read and set. Its behaviour in the
// scene comes with the donkey; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class DonkeyController {
public:
    static inline bool donkey = true;  // the donkey is on the map
    static inline bool donkeyPanel = true;  // the donkey offer panel may be shown

    static void describe(Fields<DonkeyController>& f);
};

} // namespace gk
