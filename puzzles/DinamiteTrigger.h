#pragma once
// The class-wide flags of DinamiteTrigger, which other components read and set. Its behaviour in the
// scene comes with the explosives; the flags exist from the start so every owner and reader agrees.

#include "engine/Fields.h"

namespace gk {

class DinamiteTrigger {
public:
    static inline bool hadDinamite = false;  // the dynamite has been taken: it can be placed at the rocks

    static void describe(Fields<DinamiteTrigger>& f);
};

} // namespace gk
