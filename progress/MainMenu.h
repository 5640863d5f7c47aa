#pragma once
// The graphics quality buttons: low, medium and ultra are levels 0, 2 and 4.

#include "engine/Component.h"

namespace gk {

class MainMenu : public Component {
public:
    void LowQuality();
    void MediumQuality();
    void UltraQuality();

    static void describe(Fields<MainMenu>& f);
};

} // namespace gk
