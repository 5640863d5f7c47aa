#pragma once
// What a player feels when a Gorrak has them in sight, before it can reach them: a heartbeat that
// swells and quickens, and the edge of the screen closing in dark, both stronger the nearer the
// monster. It reads the monsters' animation controllers ("isIdle" false: the chase sees the
// player) and fades in fast and out slowly on real time, so a pause does not cut it off while the
// chase goes on. The edge is the scene's own vignette, taken from the opacity it rests at (which
// its owner may set at any time while the player is calm) towards `edgeOpacity`, so the warning
// costs no extra pass over the screen. (The growl is the monster's own: GorrakVoice.)
//   {"type": "DreadWarning", "monsters": ["gorrak1", "gorrak2"], "player": "player",
//    "heartbeat": "dread/heart", "edge": "ads/vignette"}

#include "engine/AnimationController.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace gk {

class DreadWarning : public Component {
public:
    std::vector<Ref<SceneObject>> monsters; // the watching monsters, each with its AnimationController
    Ref<SceneObject> player;                // whose distance to them counts
    Ref<AudioSource> heartbeat;             // a looping heartbeat; its volume is the loudest it gets
    Ref<Image> edge;                        // the scene's full-screen vignette
    float sightDistance = 20.0f;            // metres at which a seen player feels the least dread; default 20
    float nearDistance = 10.0f;             // metres at which the dread is full; default 10
    float least = 0.4f;                     // the dread of being seen at sight distance, 0..1; default 0.4
    float riseTime = 0.4f;                  // seconds of real time from calm to full dread; default 0.4
    float fallTime = 2.5f;                  // seconds back to calm once out of sight; default 2.5
    float quicken = 0.7f;                   // how much faster the heart beats at full dread; default 0.7
    float edgeOpacity = 0.95f;              // the vignette's opacity at full dread, 0..1; default 0.95

    void start() override;
    void update() override;

    // The dread now, 0 (calm) to 1 (a Gorrak close and coming).
    float level() const { return level_; }
    // What the monsters' sight gives this frame, before the fade.
    float target() const;

    static void describe(Fields<DreadWarning>& f);

private:
    void darken();
    float level_ = 0.0f;
    float heartVolume_ = 1.0f;
    float restOpacity_ = 0.0f; // the vignette's own opacity, read while calm
    bool darkened_ = false;    // the vignette shows the dread (and is given back once calm)
};

} // namespace gk
