#include "progress/SpentIndicator.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

namespace gk {

void SpentIndicator::lateUpdate() {
    bool drawn = store().getText(key) != "true";
    if (drawn == drawn_) return;
    drawn_ = drawn;
    enableGraphics(object(), drawn);
}

} // namespace gk

GK_COMPONENT(SpentIndicator)
