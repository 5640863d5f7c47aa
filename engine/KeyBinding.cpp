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

} // namespace gk
