#pragma once
// A keyboard controller: walks its object along its own forward axis with "Vertical" and turns
// it about its own vertical axis with "Horizontal".

#include "engine/Component.h"

namespace gk {

class PlayerController : public Component {
public:
    void update() override;

    static void describe(Fields<PlayerController>&) {}

private:
    float speed = 7.0f;           // metres per second
    float rotationSpeed = 100.0f; // degrees per second
};

} // namespace gk
