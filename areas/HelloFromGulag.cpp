#include "areas/HelloFromGulag.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void HelloFromGulag::update() {
    if (anim->normalizedTime(0) < 1.0f) {
        log().info("Anim is playing!");
        return;
    }
    Player->transform().setPosition(pos->transform().position());
    // The player wakes facing the way the place faces (the bars), not wherever the scare caught them.
    // The body takes the facing up as it is shown again.
    Player->transform().setRotation(euler(0.0f, pos->transform().eulerAngles().y, 0.0f));
    Player->setActive(true);
    hammer->setActive(false);
    GulagCanvas->setActive(true);
    object().setActive(false);
}

void HelloFromGulag::describe(Fields<HelloFromGulag>& f) {
    f.ref("anim", &HelloFromGulag::anim);
    f.ref("Player", &HelloFromGulag::Player);
    f.ref("pos", &HelloFromGulag::pos);
    f.ref("hammer", &HelloFromGulag::hammer);
    f.ref("GulagCanvas", &HelloFromGulag::GulagCanvas);
}

} // namespace gk

GK_COMPONENT(HelloFromGulag)
