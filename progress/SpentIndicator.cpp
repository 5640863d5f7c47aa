/*
 * Checks a saved truth after each frame's updates and stops drawing the icon once it holds,
 * touching the graphics only when the answer changes.
 */
#include "progress/SpentIndicator.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "state/Facts.h"

namespace gk {

bool SpentIndicator::spent() {
    if (!resolved_) {
        // Set before the lookup, so an unknown key is logged once and not every frame.
        resolved_ = true;
        truth_ = findSavedTruth(key);
        if (!truth_)
            log().error(object().path() + ": SpentIndicator: the game keeps no truth \"" + key + "\"; the icon stays");
    }
    return truth_ && truth_->in(store());
}

void SpentIndicator::lateUpdate() {
    bool drawn = !spent();
    if (drawn == drawn_) return;
    drawn_ = drawn;
    enableGraphics(object(), drawn);
}

} // namespace gk

GK_COMPONENT(SpentIndicator)
