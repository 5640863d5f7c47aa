#pragma once
// What the two hinged doors share (DoorScript, CodeDoor): the fields their scenes set, the swing
// and the buttons. Every frame the door turns its world orientation toward yaw 0 (open) or -90
// (shut), pitch and roll 0, by at most 200 degrees a second, and stops exactly on it, whether or
// not anyone is near. While something stands in its volume it offers the close button when open
// and the open button when shut and unlocked, and the locked text when shut and locked; when
// the last one leaves, both buttons go. Each door says what unlocks it and who may come in.

#include "engine/Component.h"
#include "engine/Transform.h"

namespace gk {

inline constexpr float kDoorSwingSpeed = 200.0f; // degrees per second
inline constexpr float kDoorOpenYaw = 0.0f;      // world yaw of the open pose, degrees
inline constexpr float kDoorShutYaw = -90.0f;    // world yaw of the shut pose, degrees

inline void swingDoor(Transform& door, bool open, float frameTime) {
    quat target = euler(0.0f, open ? kDoorOpenYaw : kDoorShutYaw, 0.0f);
    door.setRotation(rotateTowards(door.rotation(), target, kDoorSwingSpeed * frameTime));
}

class DoorSwing : public Component {
public:
    bool open = false;            // the door is to stand open; default false (shut)
    bool close = true;            // closed with the close button: selects the button offered; default true
    bool inTrigger = false;       // someone came in and no collider has left since; set by the reports
    Ref<SceneObject> textClosed;  // the locked-door text
    Ref<SceneObject> ButtonOpen;  // the open button, bound to OpenButton
    Ref<SceneObject> ButtonClose; // the close button, bound to CloseButton

    void update() override;
    void onGui() override;
    void onTriggerExit(Collider& other) override;

    void OpenButton();
    void CloseButton();

protected:
    DoorSwing() = default;

    // Whether the door opens now (its key taken, its code typed).
    virtual bool unlocked() const = 0;

    // The fields and handlers every hinged door lists, for each door's `describe`.
    template <class T> static void describeDoor(Fields<T>& f) {
        f.value("open", &T::open);
        f.value("close", &T::close);
        f.value("inTrigger", &T::inTrigger);
        f.ref("textClosed", &T::textClosed);
        f.ref("ButtonOpen", &T::ButtonOpen);
        f.ref("ButtonClose", &T::ButtonClose);
        f.handler("OpenButton", static_cast<void (T::*)()>(&T::OpenButton));
        f.handler("CloseButton", static_cast<void (T::*)()>(&T::CloseButton));
    }

private:
    void offerButton();
    void withdrawButtons();
};

} // namespace gk
