#pragma once
// A panel that owns the screen while it is shown: the pause panel, the settings, a note, the
// video offers, the die panel. Escape (and Android's back button, which reads as Escape) goes to
// the topmost panel: it presses its `close` button, or does nothing when the panel has none (the
// die panel wants an answer). The pause key (a KeyBinding with `blockedByPanel`) waits until no
// panel is open, so one press does one thing. While any panel is open the play screen
// (`UnderPanel`) is neither drawn nor pressed beside it.
//
// "Topmost" is the panel shown last: a panel opened from another (settings over pause, the
// confirmation over the die panel) is closed first.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

#include <vector>

namespace gk {

class Scene;

class Panel : public Component {
public:
    Ref<SceneObject> close{"close"}; // the button Escape presses; empty: Escape does nothing here

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void update() override;

    // Button handlers: show and hide the panel's object.
    void Open() { object().setActive(true); }
    void Close() { object().setActive(false); }

    // The open panel shown last; null when none is open.
    static Panel* topmost(Scene& scene);
    static bool anyOpen(Scene& scene) { return topmost(scene) != nullptr; }

    static void describe(Fields<Panel>& f) {
        f.ref("close", &Panel::close);
        f.handler("Open", &Panel::Open);
        f.handler("Close", &Panel::Close);
    }

private:
    long long shownOrder_ = 0;              // when this panel was last shown, against the others
    static inline long long lastShown_ = 0; // only ever grows: orders panels within the app's run
    // Every panel shown now, of every scene open. Never destroyed: a scene that outlives the
    // program's static objects (a test's world at exit) still hides its panels.
    static std::vector<Panel*>& open();
};

// Marks a part of the play screen (the HUD, the corner buttons, a caption, a notice): while a
// panel is open, nothing of it is drawn or pressed, nor do its keys click its buttons, save what
// lies inside an open panel. Its owners go on setting and showing it unaware (a spent indicator
// keeps its own hiding); it is simply drawn again once the panel closes.
class UnderPanel : public Component {
public:
    static void describe(Fields<UnderPanel>&) {}
};

// Whether `o` is a part of the play screen hidden now under an open panel (see UnderPanel).
bool hiddenUnderPanel(const SceneObject& o);

// Shows its object only on one kind of device: with `keyboard` where there is a keyboard (a
// desktop: a QUIT button, key caps), without it where there is none (a phone). Decided once,
// when the object is first created; the device does not change under the game.
class ShownFor : public Component {
public:
    bool keyboard = true; // true: shown only with a keyboard; false: only without; default true

    void awake() override;

    static void describe(Fields<ShownFor>& f) { f.value("keyboard", &ShownFor::keyboard); }
};

} // namespace gk
