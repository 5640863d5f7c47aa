#include "engine/KeyBinding.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace gk {

void KeyBinding::onEnable() {
    shownFrame_ = time().frameCount;
    showHint();
}

// A touch screen has no key to name; the cap's text is the key, so the scene writes it once.
void KeyBinding::showHint() {
    if (!hint) return;
    hint->setActive(input().hasKeyboard());
    if (Text* t = hint->getComponentInChildren<Text>(true)) t->text = key;
}

void KeyBinding::update() {
    if (key.empty() || !input().getKeyDown(key)) return;
    if (!clicksOwnButton()) {
        auto bindings = onPress;
        for (const auto& b : bindings) b.invoke();
        return;
    }
    auto* button = object().getComponent<Button>();
    if (!button || !shownLast() || !input().takeKeyDown(key)) return;
    button->click();
}

// No other shown button of the same key came up later. Two shown in the same frame tie, and the
// press goes to the first to ask.
bool KeyBinding::shownLast() const {
    for (KeyBinding* other : scene().findObjectsOfType<KeyBinding>()) {
        if (other == this || other->key != key || !other->clicksOwnButton() || !other->isActiveAndEnabled()) continue;
        if (other->shownFrame_ > shownFrame_) return false;
    }
    return true;
}

} // namespace gk
