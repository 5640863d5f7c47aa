#include "player/FPSController.h"

#include "engine/EngineApi.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

template <class T> Ref<T> tagged(Scene& scene, const char* tag) {
    SceneObject* o = scene.findWithTag(tag);
    T* c = o ? o->getComponent<T>() : nullptr;
    return c ? c->template ref<T>() : Ref<T>();
}

} // namespace

void FPSController::start() {
    _controller = object().getRef<CharacterController>();
    _source = object().getRef<AudioSource>();
    _input = tagged<MobileInput>(scene(), "MobileJoystick");
    _field = tagged<TouchField>(scene(), "TouchField");
    // Without the joystick or the look field the start ends here, and the body never moves.
    if (!_input) throw MissingReference("_input (object tagged \"MobileJoystick\")");
    if (!_field) throw MissingReference("_field (object tagged \"TouchField\")");
    _transform = &transform();
}

void FPSController::update() {
    if (!_transform) return;
    bool grounded = _controller->isGrounded();
    bool climbing = time().frameCount - _climbFrame <= 1; // this frame's lift or the last, whichever ran first
    if (grounded || climbing) walk(grounded);
    else _gravity = airGravity;
    _dir.y -= _gravity * time().deltaTime;
    // On a ladder the body does not sink: gravity still slows a rise, but no fall builds up
    // against the lift. It also rises a hair on its own: a move that does not rise lets the
    // mover snap a body just lifted off the ground back onto it, which at a high frame rate (a
    // lift smaller than the ground probe) would hold the player at the ladder's foot.
    if (climbing) _dir.y = std::max(_dir.y, kClimbRise);
    _controller->move(_dir * time().deltaTime);
}

// The stick walks the body on the ground and on a ladder (where the player steps off onto the
// roof at the top, or back off it); a jump leaves only from the ground.
void FPSController::walk(bool grounded) {
    _vertical = _input->Vertical();
    _horizontal = _input->Horizontal();
    _gravity = groundGravity;
    _dir = _transform->rotation() * vec3(_horizontal, 0.0f, _vertical) * speedMove;
    if ((_vertical != 0.0f || _horizontal != 0.0f) && _source && !_source->isPlaying()) _source->play();
    if (grounded && _isJumping) {
        _isJumping = false;
        _dir.y = jump;
    }
}

void FPSController::lateUpdate() {
    if (!_transform) return;
    // A paused game does not turn the view.
    if (time().deltaTime <= 0.0f) return;
    // The drag is a distance, not a speed: each pixel turns the view by the same angle at any
    // frame rate (sensivity × 1/60 s, what it turned at 60 frames a second).
    float perPixel = sensivity * kLookSeconds;
    _angle.x -= _field->TouchDist.y * perPixel;
    _angle.y += _field->TouchDist.x * perPixel;
    _angle.x = std::clamp(_angle.x, -clampAngle.x, clampAngle.y);
    _transform->setRotation(euler(_angle.x, _angle.y, 0.0f));
}

void FPSController::Jumping() {
    if (_controller->isGrounded()) _isJumping = true;
}

void FPSController::climb() { _climbFrame = time().frameCount; }

// The first enable comes before `start`: the body starts facing (0, 0) as it always has.
void FPSController::onEnable() {
    if (!_transform) return;
    vec3 e = _transform->eulerAngles();
    float pitch = std::remainder(e.x, 360.0f); // -180..180: a look up reads as a negative pitch
    _angle = vec2(std::clamp(pitch, -clampAngle.x, clampAngle.y), e.y);
}

void FPSController::describe(Fields<FPSController>& f) {
    f.value("speedMove", &FPSController::speedMove);
    f.value("sensivity", &FPSController::sensivity);
    f.value("jump", &FPSController::jump);
    f.value("airGravity", &FPSController::airGravity);
    f.value("groundGravity", &FPSController::groundGravity);
    f.value("clampAngle", &FPSController::clampAngle);
    f.handler("Jumping", &FPSController::Jumping);
}

} // namespace gk

GK_COMPONENT(FPSController)
