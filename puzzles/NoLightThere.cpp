/*
 * Enter and exit keep Inn, and update puts the light out in every frame while it is true, so one
 * switched on inside goes dark again.
 */
#include "puzzles/NoLightThere.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void NoLightThere::onTriggerEnter(Collider&) { Inn = true; }

void NoLightThere::onTriggerExit(Collider&) { Inn = false; }

void NoLightThere::update() {
    if (Inn) Light->setActive(false);
}

void NoLightThere::describe(Fields<NoLightThere>& f) {
    f.ref("Light", &NoLightThere::Light);
    f.value("Inn", &NoLightThere::Inn);
}

} // namespace gk

GK_COMPONENT(NoLightThere)
