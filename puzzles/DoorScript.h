#pragma once
// A swinging door on its hinge, opened and closed with on-screen buttons once the door key has
// been taken (DoorScript::doorKey). The object turns at 200 degrees a second toward world yaw 0
// (open) or -90 (shut), every frame, whether or not anyone is near. Any collider entering its
// volume makes it offer a button; any collider leaving withdraws it. The volume sits on this
// object, square about the hinge, so it covers the same ground at every angle; the solid leaf
// is a kinematic child that turns with it. Nothing is stored.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class DoorScript : public Component {
public:
    static inline bool doorKey = false;  // the door key has been taken: key-locked doors open

    bool open = false;          // the door is to stand open; default false (shut)
    bool close = true;          // closed with the close button: selects the button offered; default true
    bool inTrigger = false;     // a collider is inside the volume; set by the reports
    Ref<SceneObject> textClosed;   // the locked-door text
    Ref<SceneObject> ButtonOpen;   // the open button, bound to OpenButton
    Ref<SceneObject> ButtonClose;  // the close button, bound to CloseButton

    void update() override;
    void onGui() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void OpenButton();
    void CloseButton();

    static void describe(Fields<DoorScript>& f);

private:
    void offerButton();
    void withdrawButtons();
};

} // namespace gk
