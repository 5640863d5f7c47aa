#pragma once
// The multiplayer button: says the mode is coming, in the phone's short notice.

#include "engine/Component.h"

namespace gk {

class MultiplayerSoon : public Component {
public:
    void MultiplayerToast();

    static void describe(Fields<MultiplayerSoon>& f);
};

} // namespace gk
