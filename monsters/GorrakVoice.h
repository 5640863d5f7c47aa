#pragma once
// What the player hears of a Gorrak: a growl now and then while it stands, its heavy steps while
// it walks. Louder the nearer the player is, silent beyond `hearing`. It follows the states the
// chase sets on the monster's animation controller.

#include "engine/AnimationController.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/SceneObject.h"

namespace gk {

class GorrakVoice : public Component {
public:
    Ref<AudioSource> growl;    // plays the growl clip
    Ref<AudioSource> steps;    // plays the footstep clip
    Ref<SceneObject> listener; // the player, whose distance sets the loudness
    float growlEvery = 7.0f;   // seconds of game time between growls while idle; default 7
    float stepEvery = 0.5f;    // seconds of game time between steps while walking; default 0.5
    float hearing = 40.0f;     // metres beyond which nothing is heard; default 40

    void start() override;
    void update() override;

    static void describe(Fields<GorrakVoice>& f);

private:
    // Plays `source` at a loudness for the listener's distance; false when out of hearing.
    bool sound(AudioSource& source, float loudest);

    Ref<AnimationController> anim_{"anim_"};
    float growlIn_ = 1.5f;     // seconds to the next growl
    float stepIn_ = 0.0f;      // seconds to the next step
    float growlVolume_ = 1.0f;
    float stepVolume_ = 1.0f;
};

} // namespace gk
