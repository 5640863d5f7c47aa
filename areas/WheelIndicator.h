#pragma once
// A plain wheel counter: the garage's count each frame, without a total.

#include "areas/GarageTrigger.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace gk {

class WheelIndicator : public Component {
public:
    Ref<Text> wheelCountText;         // shows the count
    Ref<GarageTrigger> garageTrigger; // whose `wheelscount` it shows

    void update() override;

    static void describe(Fields<WheelIndicator>& f);
};

} // namespace gk
