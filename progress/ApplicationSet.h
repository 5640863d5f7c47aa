#pragma once
// Sets the app's frame rate to 60 frames per second when it is created.

#include "engine/Component.h"

namespace gk {

class ApplicationSet : public Component {
public:
    void awake() override;

    static void describe(Fields<ApplicationSet>&) {}
};

} // namespace gk
