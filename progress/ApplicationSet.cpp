/*
 * Writes targetFrameRate once, from awake, rather than on each frame.
 */
#include "progress/ApplicationSet.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace gk {

void ApplicationSet::awake() { engine().time().targetFrameRate = 60; }

} // namespace gk

GK_COMPONENT(ApplicationSet)
