/*
 * Enforces the hidden player's rule by switching objects off and never on, so bringing a prompt
 * back is left to other code. It runs in lateUpdate, after a prompt may have been shown in the
 * same frame.
 */
#include "player/HiddenPrompts.h"

#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace gk {

void HiddenPrompts::lateUpdate() {
    if (player->activeInHierarchy()) return;
    for (const Ref<SceneObject>& p : prompts)
        if (p && p->activeSelf()) p->setActive(false);
    for (const Ref<SceneObject>& g : groups) {
        if (!g) continue;
        for (Transform* t : g->transform().children()) {
            SceneObject& child = t->object();
            // Compares identity: a kept object must be the direct child itself, not something
            // below it.
            if (child.activeSelf() && !kept(child)) child.setActive(false);
        }
    }
}

bool HiddenPrompts::kept(const SceneObject& o) const {
    for (const Ref<SceneObject>& k : keep)
        if (k && k.get() == &o) return true;
    return false;
}

void HiddenPrompts::describe(Fields<HiddenPrompts>& f) {
    f.ref("player", &HiddenPrompts::player);
    f.refs("prompts", &HiddenPrompts::prompts);
    f.refs("groups", &HiddenPrompts::groups);
    f.refs("keep", &HiddenPrompts::keep);
}

} // namespace gk

GK_COMPONENT(HiddenPrompts)
