/*
 * Times an unbroken spell of calm, then swaps itself for the prompt. Any frame that is not calm
 * restarts the count.
 */
#include "progress/CalmPrompt.h"

#include "engine/AnimationController.h"
#include "engine/Panel.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void CalmPrompt::update() {
    double now = time().unscaledTime;
    if (!calm()) {
        calmSince_ = -1.0;
        return;
    }
    if (calmSince_ < 0) calmSince_ = now;
    // With settle at 1, calm since second 10.0 shows the prompt from 11.0 on.
    if (now - calmSince_ < settle) return;
    prompt->setActive(true);
    object().setActive(false);
}

bool CalmPrompt::calm() const {
    if (Panel::anyOpen(scene())) return false;
    for (const auto& m : monsters) {
        if (!m || !m->activeInHierarchy()) continue;
        auto* anim = m->getComponent<AnimationController>();
        // An active monster without a controller does not hold the prompt back.
        if (anim && !anim->getBool("isIdle")) return false;
    }
    return true;
}

void CalmPrompt::describe(Fields<CalmPrompt>& f) {
    f.ref("prompt", &CalmPrompt::prompt);
    f.refs("monsters", &CalmPrompt::monsters);
    f.value("settle", &CalmPrompt::settle);
}

} // namespace gk

GK_COMPONENT(CalmPrompt)
