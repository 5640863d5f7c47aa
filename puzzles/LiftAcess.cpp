#include "puzzles/LiftAcess.h"

#include "engine/Animation.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void LiftAcess::update() {
    Texteee->setActive(intrigg && !RedKey);
    if (!intrigg || !RedKey) return;
    ClipPlayer* door = LiftDoor->getComponent<ClipPlayer>();
    if (!door) throw MissingReference("LiftDoor (no clip player)");
    door->play("lIFTdOOR");
}

void LiftAcess::onTriggerStay(Collider&) { intrigg = true; }

void LiftAcess::onTriggerExit(Collider&) { intrigg = false; }

void LiftAcess::describe(Fields<LiftAcess>& f) {
    f.shared("RedKey", &LiftAcess::RedKey);
    f.value("intrigg", &LiftAcess::intrigg);
    f.ref("Texteee", &LiftAcess::Texteee);
    f.ref("LiftDoor", &LiftAcess::LiftDoor);
}

} // namespace gk

GK_COMPONENT(LiftAcess)
