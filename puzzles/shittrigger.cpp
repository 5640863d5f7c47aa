/*
 * Shows its note on every stay report, so an exit hides it lastingly only once nothing remains
 * inside.
 */
#include "puzzles/shittrigger.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void shittrigger::onTriggerStay(Collider&) { pass1->setActive(true); }

void shittrigger::onTriggerExit(Collider&) { pass1->setActive(false); }

void shittrigger::describe(Fields<shittrigger>& f) { f.ref("pass1", &shittrigger::pass1); }

} // namespace gk

GK_COMPONENT(shittrigger)
