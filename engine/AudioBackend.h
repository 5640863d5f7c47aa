#pragma once
// Sound output behind the engine's audio sources. The headless backend plays nothing and
// counts plays, so tests can see that a sound was started.

#include <glm/glm.hpp>

#include <string>

namespace gk {

using VoiceId = int;

// How one voice plays. A placed voice is heard from `position` by the listener: its loudness
// falls with distance and it pans between the ears; an unplaced one (music, the interface) is the
// same in both ears at `volume`.
struct Voicing {
    float volume = 1.0f;       // 0..1; default 1
    float pitch = 1.0f;        // playback rate, 0.25..4 (2 is an octave up, twice as fast); default 1
    bool loop = false;         // default false
    bool spatial = false;      // heard from `position`; default false
    glm::vec3 position{0.0f};  // world position, metres
    float minDistance = 2.0f;  // metres within which a placed voice plays at `volume`; default 2
    float maxDistance = 40.0f; // metres beyond which a placed voice is silent; default 40
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` (a name the backend synthesises or loads); returns a voice id, or -1.
    virtual VoiceId play(const std::string& clip, const Voicing& voicing) = 0;
    VoiceId play(const std::string& clip, float volume, bool loop) {
        Voicing v;
        v.volume = volume;
        v.loop = loop;
        return play(clip, v);
    }
    // Changes a playing voice's loudness, pitch and place (its clip and loop stay); a dead id
    // changes nothing.
    virtual void adjust(VoiceId voice, const Voicing& voicing) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    // Seconds the clip lasts, so headless runs can report "is playing" faithfully.
    virtual float clipLength(const std::string& clip) const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void setMasterVolume(float volume) = 0; // 0..1
    virtual void setListener(const glm::vec3& position, const glm::vec3& forward) = 0;
    virtual void update(float unscaledDt) = 0;
};

} // namespace gk
