/*
 * Sets the engine's target frame rate once, on awake.
 */
#include "progress/ApplicationSet.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace gk {

void ApplicationSet::awake() { engine().time().targetFrameRate = 60; }

} // namespace gk

GK_COMPONENT(ApplicationSet)
