#pragma once
// Starts the ads service when its scene starts (a scene with full-screen videos but no ad
// controller, such as the menu).

#include "engine/Component.h"

namespace gk {

class AdManager : public Component {
public:
    void start() override;
    static void describe(Fields<AdManager>& f);
};

} // namespace gk
