/*
 * Each update turns the garage trigger's current wheel count into decimal text and overwrites the
 * label, with no check for change.
 */
#include "areas/WheelIndicator.h"

#include "engine/Registry.h"

#include <string>

namespace gk {

void WheelIndicator::update() { wheelCountText->text = std::to_string(garageTrigger->wheelscount); }

void WheelIndicator::describe(Fields<WheelIndicator>& f) {
    f.ref("wheelCountText", &WheelIndicator::wheelCountText);
    f.ref("garageTrigger", &WheelIndicator::garageTrigger);
}

} // namespace gk

GK_COMPONENT(WheelIndicator)
