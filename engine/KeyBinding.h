#pragma once
// A keyboard (or game pad button) shortcut for on-screen controls: when its key goes down, its
// bindings run as a button's would; without bindings it clicks the button on its own object.
// Space jumps, E takes what is offered, wired in the scene. When several buttons of one key are
// shown at once (two items offered side by side), the key clicks only the one shown last.
// The other way round, with `holdWhilePressed` the on-screen control itself stands for the key:
// while it is pressed, the key counts as held (a door that opens while E is held opens on a
// touch screen too); such a control clicks nothing.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/ui/Binding.h"

#include <string>
#include <vector>

namespace gk {

class KeyBinding : public Component {
public:
    std::string key;               // key name as the input knows it ("Space", "E", "Escape")
    std::vector<Binding> onPress;  // run when the key goes down; empty: click this object's button
    Ref<SceneObject> hint{"hint"}; // optional key cap, shown where there is a keyboard; its text shows the key
    bool holdWhilePressed = false; // a press on this object holds `key` until released; default false
    bool blockedByPanel = false;   // does nothing while a panel is open (the panel takes Escape):
                                   // the pause key; default false

    void onEnable() override;
    void update() override;
    void onDisable() override { release(); }

    bool handlesPointer() const override { return holdWhilePressed; }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override { release(); }

    static void describe(Fields<KeyBinding>& f) {
        f.value("key", &KeyBinding::key);
        f.value("onPress", &KeyBinding::onPress);
        f.ref("hint", &KeyBinding::hint);
        f.value("holdWhilePressed", &KeyBinding::holdWhilePressed);
        f.value("blockedByPanel", &KeyBinding::blockedByPanel);
    }

private:
    bool clicksOwnButton() const { return onPress.empty() && !holdWhilePressed; }
    bool shownLast() const;
    void showHint();
    void release();

    long long shownFrame_ = 0; // the frame in which the object was last shown
    bool holding_ = false;     // this control holds its key right now
};

} // namespace gk
