#include "engine/KeyBinding.h"

#include "engine/Input.h"

namespace gk {

void KeyBinding::update() {
    if (key.empty() || !input().getKeyDown(key)) return;
    auto bindings = onPress;
    for (const auto& b : bindings) b.invoke();
}

} // namespace gk
