/*
 * Shows and hides one button as bodies enter and leave the volume; a body whose tag isn't exactly
 * "Player" leaves it as it is.
 */
#include "areas/WheelScript.h"

#include "engine/Collider.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void WheelScript::onTriggerEnter(Collider& other) {
    if (other.object().tag != "Player") return;
    takeWheel->setActive(true);
}

void WheelScript::onTriggerExit(Collider& other) {
    if (other.object().tag != "Player") return;
    takeWheel->setActive(false);
}

void WheelScript::describe(Fields<WheelScript>& f) { f.ref("takeWheel", &WheelScript::takeWheel); }

} // namespace gk

GK_COMPONENT(WheelScript)
