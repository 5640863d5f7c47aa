/*
 * Drives one note from volume reports: stay shows it, exit hides it, whichever collider caused the
 * report.
 */
#include "puzzles/shittwo.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void shittwo::onTriggerStay(Collider&) { pass2->setActive(true); }

void shittwo::onTriggerExit(Collider&) { pass2->setActive(false); }

void shittwo::describe(Fields<shittwo>& f) { f.ref("pass2", &shittwo::pass2); }

} // namespace gk

GK_COMPONENT(shittwo)
