#include "progress/LoadingScreenBarSystem.h"

#include "engine/Registry.h"

namespace gk {

void LoadingScreenBarSystem::start() {
    // Without the vignette the set-up stops here and no background image is shown.
    setUpVignette(*this);
    startBackgroundImages(*this);
}

void LoadingScreenBarSystem::describe(Fields<LoadingScreenBarSystem>& f) { describeLoadingScreen(f); }

} // namespace gk

GK_COMPONENT(LoadingScreenBarSystem)
