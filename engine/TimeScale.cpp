/*
 * Sets the engine's time scale from a handler, raising negative values to 0.
 */
#include "engine/TimeScale.h"

#include "engine/Engine.h"

#include <algorithm>

namespace gk {

void TimeScale::Set(float scale) { engine().time().timeScale = std::max(0.0f, scale); }

} // namespace gk
