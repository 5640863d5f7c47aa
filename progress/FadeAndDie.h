#pragma once
// Removes its own object 5 seconds of game time after its first frame (a notice that goes by
// itself). Each frame asks again; the first request decides.

#include "engine/Component.h"

namespace gk {

class FadeAndDie : public Component {
public:
    void update() override;

    static void describe(Fields<FadeAndDie>&) {}
};

} // namespace gk
