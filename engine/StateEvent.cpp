/*
 * Polls the controller each update and runs the bindings whenever another moment has passed, so
 * one update spanning several loops still runs them once.
 */
#include "engine/StateEvent.h"

#include "engine/AnimationController.h"
#include "engine/SceneObject.h"

#include <cmath>

namespace gk {

void StateEvent::update() {
    auto* anim = object().getComponent<AnimationController>();
    if (!anim || anim->currentState(layer) != state) {
        fired_ = -1;
        return;
    }
    // With `at` 0.5, time 0.3 gives -1, 0.5 gives 0 and 1.6 gives 1.
    int passed = static_cast<int>(std::floor(anim->normalizedTime(layer) - at));
    if (passed <= fired_) return;
    fired_ = passed;
    for (const Binding& b : onTime) b.invoke();
}

} // namespace gk
