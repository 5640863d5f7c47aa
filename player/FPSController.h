#pragma once
// The first-person body: walks with the joystick (or the keyboard axes) through the character
// mover, falls, jumps from the ground, plays footsteps, and turns with the look field after all
// per-frame steps. Switched off (disabled), it neither moves nor turns. Shown or switched on
// again, it faces the way its object was turned meanwhile (a cut scene handing the view back).

#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "player/MobileInput.h"
#include "player/TouchField.h"

namespace gk {

class FPSController : public Component {
public:
    // The frame time the look speed is written for: a drag turns the view as far as it did at 60
    // frames a second, at whatever rate the frames come.
    static constexpr float kLookSeconds = 1.0f / 60.0f;
    // The least upward speed of a body on a ladder, metres per second.
    static constexpr float kClimbRise = 0.001f;

    float speedMove = 0.0f;     // walking speed at full deflection, metres per second
    float sensivity = 0.0f;     // look: a pixel of drag turns sensivity × kLookSeconds degrees
    float jump = 0.0f;          // upward speed of a jump, metres per second
    float airGravity = 0.0f;    // downward acceleration while not grounded, m/s²
    float groundGravity = 0.0f; // downward acceleration while grounded, m/s²
    vec2 clampAngle{0.0f};      // pitch stays within -x (up) and +y (down), degrees

    void start() override;
    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    // The jump button: a jump is requested only on the ground.
    void Jumping();

    // A ladder lifting the body this frame: while it does, the fall does not build up.
    void climb();

    static void describe(Fields<FPSController>& f);

private:
    Transform* _transform = nullptr;
    vec2 _angle{0.0f}; // pitch, yaw in degrees
    vec3 _dir{0.0f};   // velocity, metres per second
    float _vertical = 0.0f;
    float _horizontal = 0.0f;
    Ref<CharacterController> _controller{"_controller"};
    Ref<AudioSource> _source{"_source"};
    Ref<MobileInput> _input{"_input"};
    Ref<TouchField> _field{"_field"};
    float _gravity = 0.0f;
    bool _isJumping = false;
    long long _climbFrame = -2; // the last frame a ladder lifted the body

    void walk(bool grounded);
};

} // namespace gk
