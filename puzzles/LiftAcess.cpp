/*
 * The reports keep intrigg, and update combines it with fact::redKey to choose between the text
 * and the door's clip.
 */
#include "puzzles/LiftAcess.h"

#include "engine/Animation.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "state/Facts.h"

namespace gk {

void LiftAcess::update() {
    Texteee->setActive(intrigg && !fact::redKey);
    if (!intrigg || !fact::redKey) return;
    ClipPlayer* door = LiftDoor->getComponent<ClipPlayer>();
    // A door object without a clip player stops here with an error naming the field, before the
    // null pointer is used.
    if (!door) throw MissingReference("LiftDoor (no clip player)");
    door->play("lIFTdOOR");
}

void LiftAcess::onTriggerStay(Collider&) { intrigg = true; }

void LiftAcess::onTriggerExit(Collider&) { intrigg = false; }

void LiftAcess::describe(Fields<LiftAcess>& f) {
    f.value("intrigg", &LiftAcess::intrigg);
    f.ref("Texteee", &LiftAcess::Texteee);
    f.ref("LiftDoor", &LiftAcess::LiftDoor);
}

} // namespace gk

GK_COMPONENT(LiftAcess)
