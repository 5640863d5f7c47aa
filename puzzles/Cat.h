#pragma once
// The safe: its code panel is shown while the object named "Safe" stays in this object's volume
// (the player's reach meets the volume in front of the safe) and hidden when it leaves. Once
// Cat.isSafeOpened is set the panel stays hidden and the opened safe replaces the closed one;
// nothing in the game sets it, so the keypad is the whole puzzle.

#include "engine/Component.h"

namespace gk {

class Cat : public Component {
public:
    bool intrig = false;         // no step reads or writes it
    Ref<SceneObject> codePanel;  // the object carrying CodePanel, its digit keys and codeText
    Ref<SceneObject> closedSafe; // the closed safe
    Ref<SceneObject> openedSafe; // the opened safe

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    static void describe(Fields<Cat>& f);
};

} // namespace gk
