#pragma once
// A small relay for button wiring: sets the global time scale (1 runs the game, 0 pauses it).
// The pause panel's menu button runs the game again before the menu loads.

#include "engine/Component.h"
#include "engine/Fields.h"

namespace gk {

class TimeScale : public Component {
public:
    void Set(float scale);

    static void describe(Fields<TimeScale>& f) { f.handler("Set", &TimeScale::Set); }
};

} // namespace gk
