#pragma once
// The safe: its code panel is shown while the object named "Safe" stays in this object's volume
// (the player's reach meets the volume in front of the safe) and hidden when it leaves. Once
// Cat.isSafeOpened is set the panel stays hidden and the opened safe replaces the closed one;
// nothing in the game sets it, so the keypad is the whole puzzle.
// The keypad owns the screen while it is shown, so the player can close it (its CLOSE button, or
// Escape, which presses it): `Close` keeps it closed while the player stays at the safe, where
// `reopenButton` offers it again, until the safe is left.

#include "engine/Component.h"

namespace gk {

class Cat : public Component {
public:
    bool intrig = false;                           // no step reads or writes it
    Ref<SceneObject> codePanel;                    // the object carrying CodePanel, its digit keys and codeText
    Ref<SceneObject> closedSafe;                   // the closed safe
    Ref<SceneObject> openedSafe;                   // the opened safe
    Ref<SceneObject> reopenButton{"reopenButton"}; // offers the closed keypad again at the safe; empty: none

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    // Button handlers: the keypad's close button, and the offer to open it again.
    void Close();
    void Reopen();

    static void describe(Fields<Cat>& f);

private:
    void offerReopen(bool shown);

    bool closed_ = false; // the player closed the keypad while at the safe
};

} // namespace gk
