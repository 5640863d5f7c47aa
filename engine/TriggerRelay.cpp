/*
 * Passes enter and stay through one path and lets `entered_` turn the repeated calls of a visit
 * into one run of onEnter, then one of onExit.
 */
#include "engine/TriggerRelay.h"

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"

namespace gk {

void TriggerRelay::awake() {
    if (!flag.empty() && !Registry::get().shared(flag))
        log().error(object().path() + ": TriggerRelay: no shared flag \"" + flag + "\"; it never enters");
}

bool TriggerRelay::answers(const Collider& other) const { return tag.empty() || other.object().tag == tag; }

bool TriggerRelay::flagHolds() const {
    if (flag.empty()) return true;
    const SharedFlagInfo* f = Registry::get().shared(flag);
    if (!f) return false;
    // Read anew on each call; a shared value that is not a truth value counts as false.
    Value v = f->get();
    return v.type == Value::Bool && v.boolean;
}

void TriggerRelay::onTriggerEnter(Collider& other) { onTriggerStay(other); }

void TriggerRelay::onTriggerStay(Collider& other) {
    if (!answers(other) || !flagHolds()) return;
    // A shown object that was set in the scene and has since gone is a fault, logged by the guard.
    if (shows.rawUnchecked()) shows->setActive(true);
    if (entered_) return;
    // Set before the bindings run, so one that leads back here cannot start onEnter again.
    entered_ = true;
    for (const Binding& b : onEnter) b.invoke();
}

void TriggerRelay::onTriggerExit(Collider& other) {
    // The flag is not asked here: if it turned false during the visit, the prompt must still go
    // and onExit still run.
    if (!answers(other)) return;
    if (shows.rawUnchecked()) shows->setActive(false);
    if (!entered_) return;
    entered_ = false;
    for (const Binding& b : onExit) b.invoke();
}

} // namespace gk
