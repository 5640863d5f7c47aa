#pragma once
// A sound that fills a place: the looping AudioSource on its object plays while the listener (the
// main camera) is inside the zone's box and fades out when it leaves, so the wind outside gives
// way to a house's hum as the player steps in. The box is centred on the object, in its own axes
// (put the zone on an object that is not scaled). While no camera is shown (a black panel between
// two views) the zone keeps its level. The wind over the village:
//   {"type": "AudioSource", "clip": "wind", "loop": true, "volume": 0.3},
//   {"type": "AmbientZone", "size": [180, 60, 140], "fadeTime": 1.2}

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace gk {

class AudioSource;

class AmbientZone : public Component {
public:
    vec3 size{10.0f};      // the box's full extent along the object's axes, metres; default 10
    float fadeTime = 1.5f; // seconds of real time to fade in or out fully; default 1.5

    void start() override;
    void update() override;
    void onDisable() override;

    // How far the zone is faded in, 0..1; sounds that belong to the place follow it.
    float level() const { return level_; }
    bool contains(const vec3& world) const;

    static void describe(Fields<AmbientZone>& f);

private:
    AudioSource& source();
    float fullVolume_ = 1.0f; // the source's volume as the scene set it
    float level_ = 0.0f;
};

} // namespace gk
