#pragma once
// The die panel's title says who caught the player: a capture writes its words into the title
// as it shows the panel (the dead's "THE DEAD GOT YOU"), and when the panel closes (a revival)
// the title goes back to its usual words, so the next death that names nobody (the jail's
// countdown) does not show the last capture's.

#include "engine/Component.h"

#include <string>

namespace gk {

class CaptureWords : public Component {
public:
    std::string usual; // the title's words when no capture says otherwise

    void onDisable() override;

    static void describe(Fields<CaptureWords>& f);
};

} // namespace gk
