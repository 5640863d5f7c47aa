/*
 * Leaves the countdown to the scene's delayed destroy, keeping no timer here.
 */
#include "progress/FadeAndDie.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

namespace gk {

void FadeAndDie::update() { scene().destroy(object(), 5.0); }

} // namespace gk

GK_COMPONENT(FadeAndDie)
