#pragma once
// A sound now and then: the AudioSource on its object plays once every `minInterval` to
// `maxInterval` seconds of real time, the first time within `maxInterval` of the start. Given a
// zone, it plays only while the listener is in it, at the zone's level, so a dog barking beyond
// the fence is not heard in a cellar. Its own random draws leave the game's sequence alone. A dog
// far off:
//   {"type": "AudioSource", "clip": "dog", "spatial": true, "minDistance": 40, "maxDistance": 300},
//   {"type": "RandomSound", "minInterval": 9, "maxInterval": 22, "zone": "outdoors"}

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Ref.h"

#include <cstdint>

namespace gk {

class AmbientZone;
class AudioSource;

class RandomSound : public Component {
public:
    float minInterval = 5.0f;  // shortest wait between plays, seconds; default 5
    float maxInterval = 15.0f; // longest wait, seconds; default 15
    Ref<AmbientZone> zone;     // where it is heard; default none: everywhere

    void start() override;
    void update() override;

    static void describe(Fields<RandomSound>& f);

private:
    float draw(float from, float to);
    AudioSource& source();
    float fullVolume_ = 1.0f;
    float wait_ = 0.0f; // seconds to the next play
    uint32_t state_ = 0x9e3779b9u;
};

} // namespace gk
