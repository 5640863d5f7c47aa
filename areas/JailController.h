#pragma once
// The jail escape: shaking the phone and touching the screen fill the escape gauge; at 500 the
// garage's `escaped` ends the jail. A detected shake adds 2 and rattles the cell (the `jail`
// clip, a vibration); every touch on the screen adds 0.5, whatever its phase. Both amounts, and
// the smoothing, are per 60th of a second of unscaled frame time, so a held finger fills the
// gauge in 1000/60 s at any frame rate (and, as a step per frame would, goes on while paused).
// On a desktop the held left mouse
// button counts as one more touch, and holding X shakes.

#include "areas/GarageTrigger.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"

#include <string>

namespace gk {

class JailController : public Component {
public:
    float accelerometerUpdateInterval = 1.0f / 60.0f; // assumed sampling interval, seconds
    float lowPassKernelWidthInSeconds = 1.0f;         // width of the smoothing filter, seconds
    float shakeDetectionThreshold = 2.0f;             // shake threshold, g; squared at scene start (becomes 4)
    float lowPassFilterFactor = 0.0f;                 // smoothing per 1/60 s: interval / width, set at scene start
    vec3 lowPassValue{0.0f};                          // smoothed acceleration, g; the device's at scene start
    float EscapeLevel = 0.0f;                         // escape gauge; the escape comes at 500 or more
    Ref<ClipPlayer> anim{"anim"};                     // the own object's clip player, found at scene start
    std::string jail;                                 // the clip played at scene start and at every shake
    Ref<Slider> progressBar;                          // shows EscapeLevel, raw (the scene sets its range)
    Ref<SceneObject> hints;                           // shown during the jail, hidden at the escape
    Ref<GarageTrigger> controller;                    // hears `escaped`

    void start() override;
    void update() override;

    static void describe(Fields<JailController>& f);

private:
    static constexpr float kEscape = 500.0f;
    static constexpr float kPerShake = 2.0f; // gauge per 1/60 s of a detected shake
    static constexpr float kPerTouch = 0.5f; // gauge per 1/60 s per touch held

    void rattle();
    int touchesHeld() const;
};

} // namespace gk
