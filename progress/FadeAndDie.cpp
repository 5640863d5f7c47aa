/*
 * Requests the delayed removal from update, so the countdown needs a first update.
 */
#include "progress/FadeAndDie.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

namespace gk {

void FadeAndDie::update() { scene().destroy(object(), 5.0); }

} // namespace gk

GK_COMPONENT(FadeAndDie)
