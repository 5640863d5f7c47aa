#include "engine/KeyBinding.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Panel.h"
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
    if (blockedByPanel && Panel::anyOpen(scene())) return;
    if (hiddenUnderPanel(object())) return; // the control is not on the screen now
    if (!clicksOwnButton()) {
        if (blockedByPanel && !input().takeKeyDown(key)) return;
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
