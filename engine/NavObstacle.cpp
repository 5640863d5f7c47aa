/*
 * Showing and hiding each request a navigation rebuild, put off to the frame's end.
 */
#include "engine/NavObstacle.h"

#include "engine/Engine.h"
#include "engine/NavWorld.h"

namespace gk {

void NavObstacle::onEnable() { engine().nav().rebuildAtFrameEnd(); }

void NavObstacle::onDisable() { engine().nav().rebuildAtFrameEnd(); }

} // namespace gk
