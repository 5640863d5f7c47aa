#include "engine/KeyBinding.h"

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

namespace gk {

void KeyBinding::update() {
    if (key.empty() || !input().getKeyDown(key)) return;
    if (onPress.empty()) {
        if (auto* button = object().getComponent<Button>()) button->click();
        return;
    }
    auto bindings = onPress;
    for (const auto& b : bindings) b.invoke();
}

void KeyBinding::onPointerDown(const PointerEvent&) {
    if (holding_ || key.empty()) return;
    holding_ = true;
    input().holdKeyOnScreen(key, true);
}

// A control hidden while pressed gets no release: hiding lets the key go as well.
void KeyBinding::release() {
    if (!holding_) return;
    holding_ = false;
    input().holdKeyOnScreen(key, false);
}

} // namespace gk
