#pragma once
// Sound output behind the engine's audio sources. The headless backend plays nothing and
// counts plays, so tests can see that a sound was started.

#include <glm/glm.hpp>

#include <string>

namespace gk {

using VoiceId = int;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` (a name the backend synthesises or loads); returns a voice id, or -1.
    virtual VoiceId play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    // Seconds the clip lasts, so headless runs can report "is playing" faithfully.
    virtual float clipLength(const std::string& clip) const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void setMasterVolume(float volume) = 0;  // 0..1
    virtual void setListener(const glm::vec3& position, const glm::vec3& forward) = 0;
    virtual void update(float unscaledDt) = 0;
};

} // namespace gk
