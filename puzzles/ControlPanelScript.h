#pragma once
// The electrical box in house four's cellar. While the power is on, the player (the object named
// "Player") walking up to it is offered the button that opens the disabling panel. The cut is
// stored as the integer 1 under "electroDisabled"; the box shows its open model from the next
// scene start after the cut.

#include "engine/Component.h"

namespace gk {

class ControlPanelScript : public Component {
public:
    Ref<SceneObject> startDisablingBtn; // the button that opens the disabling panel
    bool electroDisabled = false;       // the power is cut; read from the store each frame
    Ref<SceneObject> openedBox;         // the box shown open
    Ref<SceneObject> closedBox;         // the box shown closed
    Ref<SceneObject> disablingPanel;    // the panel carrying DisablingPanelLogic

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    void startDisabling();
    void OnDisabledd();

    static void describe(Fields<ControlPanelScript>& f);
};

} // namespace gk
