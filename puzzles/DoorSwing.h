#pragma once
// The swing the two hinged doors share (DoorScript, CodeDoor): the door turns its world
// orientation toward yaw 0 (open) or -90 (shut), pitch and roll 0, by at most 200 degrees a
// second, and stops exactly on it.

#include "engine/Transform.h"

namespace gk {

inline constexpr float kDoorSwingSpeed = 200.0f;   // degrees per second
inline constexpr float kDoorOpenYaw = 0.0f;        // world yaw of the open pose, degrees
inline constexpr float kDoorShutYaw = -90.0f;      // world yaw of the shut pose, degrees

inline void swingDoor(Transform& door, bool open, float frameTime) {
    quat target = euler(0.0f, open ? kDoorOpenYaw : kDoorShutYaw, 0.0f);
    door.setRotation(rotateTowards(door.rotation(), target, kDoorSwingSpeed * frameTime));
}

} // namespace gk
