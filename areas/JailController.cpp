/*
 * Turns device acceleration and touches into a rising gauge and reports the escape when it reaches
 * the limit. The start step prepares the filter and threshold that update relies on, so it must
 * run first. Each update smooths the reading, takes the difference from the smoothed value as
 * movement, adds for a shake and for touches, then tests the limit.
 */
#include "areas/JailController.h"

#include "engine/EngineApi.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <sstream>

namespace gk {

void JailController::start() {
    // Squared because update compares it with dot(delta, delta), a squared length, which saves a
    // square root: 2 becomes 4. Running this twice would give 16.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    lowPassValue = input().acceleration();
    // Must come before rattle, which plays the clip through anim.
    anim = object().getRef<ClipPlayer>();
    rattle();
    hints->setActive(true);
}

void JailController::update() {
    progressBar->setValue(EscapeLevel);
    const float seconds = time().unscaledDeltaTime; // per-frame rules go on while paused
    vec3 acceleration = input().acceleration();
    lowPassValue = glm::mix(lowPassValue, acceleration, tunedShare(lowPassFilterFactor, seconds));
    // Taking out the smoothed value removes slow parts such as gravity, so holding the phone still
    // or tilted does not count as a shake.
    vec3 delta = acceleration - lowPassValue;
    if (glm::dot(delta, delta) >= shakeDetectionThreshold) {
        rattle();
        input().vibrate();
        // A steady shake alone fills the gauge from 0 in 500 / 2 = 250 sixtieths, about 4.2
        // seconds.
        EscapeLevel += kPerShake * tunedFrames(seconds);
        std::ostringstream line;
        line << "Shake event detected at time " << time().time;
        log().info(line.str());
    }
    EscapeLevel += kPerTouch * tunedFrames(seconds) * static_cast<float>(touchesHeld());
    if (EscapeLevel < kEscape) return;
    controller->escaped();
    hints->setActive(false);
}

// A clip already playing goes on: a shake held for many frames rattles the cell, not its first pose.
void JailController::rattle() {
    if (anim->isPlaying(jail)) return;
    anim->restart(jail);
}

int JailController::touchesHeld() const { return input().touchCount() + (input().mouseHeld() ? 1 : 0); }

void JailController::describe(Fields<JailController>& f) {
    f.value("accelerometerUpdateInterval", &JailController::accelerometerUpdateInterval);
    f.value("lowPassKernelWidthInSeconds", &JailController::lowPassKernelWidthInSeconds);
    f.value("shakeDetectionThreshold", &JailController::shakeDetectionThreshold);
    f.value("lowPassFilterFactor", &JailController::lowPassFilterFactor);
    f.value("lowPassValue", &JailController::lowPassValue);
    // The start step does not reset this one, so a value from the scene is the gauge's starting
    // level.
    f.value("EscapeLevel", &JailController::EscapeLevel);
    f.value("jail", &JailController::jail);
    f.ref("progressBar", &JailController::progressBar);
    f.ref("hints", &JailController::hints);
    f.ref("controller", &JailController::controller);
}

} // namespace gk

GK_COMPONENT(JailController)
