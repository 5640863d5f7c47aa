#pragma once
// A keyboard (or game pad button) shortcut for on-screen controls: when its key goes down, its
// bindings run as a button's would; without bindings it clicks the button on its own object.
// Space jumps, E takes what is offered, wired in the scene. When several buttons of one key are
// shown at once (two items offered side by side), the key clicks only the one shown last.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/ui/Binding.h"

#include <string>
#include <vector>

namespace gk {

class KeyBinding : public Component {
public:
    std::string key;                 // key name as the input knows it ("Space", "E", "Escape")
    std::vector<Binding> onPress;    // run when the key goes down; empty: click this object's button
    Ref<SceneObject> hint{"hint"};   // optional key cap, shown where there is a keyboard; its text shows the key

    void onEnable() override;
    void update() override;

    static void describe(Fields<KeyBinding>& f) {
        f.value("key", &KeyBinding::key);
        f.value("onPress", &KeyBinding::onPress);
        f.ref("hint", &KeyBinding::hint);
    }

private:
    bool clicksOwnButton() const { return onPress.empty(); }
    bool shownLast() const;
    void showHint();

    long long shownFrame_ = 0;       // the frame in which the object was last shown
};

} // namespace gk
