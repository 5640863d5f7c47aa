#pragma once
// The door the code lock guards: a swinging door like DoorScript, locked instead by the code
// typed on the code panel (CodeDoor::doorKey, set there, never stored, never reset during a run
// of the app). Only the player entering its volume makes it offer a button, but any collider
// leaving withdraws it. Its open button also logs "OpenDoorCOde". Nothing is stored.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class CodeDoor : public Component {
public:
    static inline bool doorKey = false;  // the typed code matched: the code door opens

    bool open = false;          // the door is to stand open; default false (shut)
    bool close = true;          // closed with the close button: selects the button offered; default true
    bool inTrigger = false;     // the player came in and no collider has left since; set by the reports
    Ref<SceneObject> textClosed;   // the locked-door text
    Ref<SceneObject> ButtonOpen;   // the open button, bound to OpenButton
    Ref<SceneObject> ButtonClose;  // the close button, bound to CloseButton

    void update() override;
    void onGui() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void OpenButton();
    void CloseButton();

    static void describe(Fields<CodeDoor>& f);

private:
    void offerButton();
    void withdrawButtons();
};

} // namespace gk
