#pragma once
// A spinner: turns its object about its own z axis.

#include "engine/Component.h"

namespace gk {

class RotateBar : public Component {
public:
    float speed = 3.0f; // degrees per second; default 3

    void update() override;

    static void describe(Fields<RotateBar>& f);
};

} // namespace gk
