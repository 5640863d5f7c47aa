#pragma once
// What the player hears of a Gorrak: a growl now and then while it stands, its heavy steps while
// it walks, and the moment it sees the player a growl at once, then again and again while it
// comes, higher the nearer it is. Its sources are spatial (the mixer places them and lets them
// fall off with distance); nothing is started beyond `hearing`. It follows the states the chase
// sets on the monster's animation controller: "isIdle" false means it has the player in sight.

#include "engine/AnimationController.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace gk {

class GorrakVoice : public Component {
public:
    Ref<AudioSource> growl;       // plays the growl clip
    Ref<AudioSource> steps;       // plays the footstep clip
    Ref<SceneObject> listener;    // the player, whose distance sets the loudness
    float growlEvery = 7.0f;      // seconds of game time between growls while idle; default 7
    float stepEvery = 0.5f;       // seconds of game time between steps while walking; default 0.5
    float hearing = 40.0f;        // metres beyond which nothing is heard; default 40
    float chaseGrowlEvery = 2.4f; // seconds of game time between growls while it sees the player; default 2.4
    float sightDistance = 20.0f;  // metres at which its growl is at its lowest pitch; default 20
    float nearDistance = 10.0f;   // metres at which its growl is at its highest; default 10
    float pitchRise = 0.3f;       // how much higher the growl is near than at sight distance; default 0.3

    void start() override;
    void update() override;

    static void describe(Fields<GorrakVoice>& f);

private:
    // Plays `source` unless the listener is out of hearing.
    void sound(AudioSource& source);
    void growlFor(bool seeing, float distance);

    Ref<AnimationController> anim_{"anim_"};
    float growlIn_ = 1.5f; // seconds to the next growl
    float stepIn_ = 0.0f;  // seconds to the next step
    bool saw_ = false;     // it had the player in sight last frame
};

} // namespace gk
