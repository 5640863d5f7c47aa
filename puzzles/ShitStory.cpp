/*
 * Each stay report shows the note again, so one collider leaving hides it only until another's
 * next report.
 */
#include "puzzles/ShitStory.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void ShitStory::onTriggerStay(Collider&) { storyshit->setActive(true); }

void ShitStory::onTriggerExit(Collider&) { storyshit->setActive(false); }

void ShitStory::describe(Fields<ShitStory>& f) { f.ref("storyshit", &ShitStory::storyshit); }

} // namespace gk

GK_COMPONENT(ShitStory)
