#pragma once
// The die panel's retry keeping progress, menu and quit. The game scene puts itself back into the
// saved state when it starts, so a retry continues from the last thing taken or solved.

#include "engine/Component.h"

namespace gk {

class LoseController : public Component {
public:
    // Loads "SampleScene" and leaves the store alone, whichever scene the death happened in.
    void restart();
    void Menu();
    void Quitt();

    static void describe(Fields<LoseController>& f);
};

} // namespace gk
