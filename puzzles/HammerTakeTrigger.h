#pragma once
// The hammer case beside the electrical box. It stays shut while the power is on; once the power
// is cut it stands open and the player (the object named "Player") may take the hammer, stored as
// the integer 1 under "hammer". That hammer is what breaks the wall in house six.

#include "engine/Component.h"

namespace gk {

class HammerTakeTrigger : public Component {
public:
    Ref<SceneObject> text;            // the text shown at the case while the power is on
    Ref<SceneObject> takeHammerBtn;   // the take button; its press is bound to takeHammer
    bool electroDisabled = false;     // the power is cut; from the store
    bool hammer = false;              // the hammer has been taken; from the store
    Ref<SceneObject> caseOpened;      // the case shown open
    Ref<SceneObject> caseClosed;      // the case shown closed
    Ref<SceneObject> hammerItem;      // the hammer lying in the case
    Ref<SceneObject> hammerIndicator; // the hammer's inventory icon

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

    void takeHammer();

    static void describe(Fields<HammerTakeTrigger>& f);

private:
    void readStore();
};

} // namespace gk
