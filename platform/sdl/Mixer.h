#pragma once
// The game's own mixer, under the sound device (and the headless recording): mono clips summed in
// floating point into stereo, each voice at its pitch and with a gain per ear from where it is
// heard, then the master volume and a peak limiter that holds the sum at or below -1 dBFS, so no
// mix of loud sounds ever reaches full scale. Every call takes one lock: the device pulls `mix`
// on its own thread while the game plays and places voices on the main loop.

#include "engine/AudioBackend.h"

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace gk {

// -1 dBFS: the loudest sample the mixer lets out, and the peak every clip is made to.
constexpr float kCeiling = 0.8912509f;

struct EarGains {
    float left = 1.0f;
    float right = 1.0f;
};

// The gains of a voice heard by a listener at `position` facing `forward`: an unplaced voice gets
// its volume in both ears; a placed one falls off as minDistance / distance, fades to silence over
// the last quarter before maxDistance, pans by the equal-power law (each ear at -3 dB straight
// ahead) and is a little quieter from behind.
EarGains earGains(const Voicing& voicing, const glm::vec3& position, const glm::vec3& forward);

class Mixer {
public:
    static constexpr int kVoices = 32;

    explicit Mixer(int sampleRate);
    int sampleRate() const { return rate_; }

    // Clips are added before any is played and never change.
    void addClip(const std::string& name, std::vector<float> mono);
    bool hasClip(const std::string& name) const;
    float clipSeconds(const std::string& name) const;

    // -1 for an unknown clip, or when every voice is busy (the new sound loses, as on a phone).
    VoiceId play(const std::string& name, const Voicing& voicing);
    void adjust(VoiceId voice, const Voicing& voicing);
    void stop(VoiceId voice);
    bool playing(VoiceId voice) const;
    void setPaused(bool paused);
    void setMasterVolume(float volume);
    void setListener(const glm::vec3& position, const glm::vec3& forward);

    // Writes `frames` stereo frames (left, right, left ...) of the mix into `out`.
    void mix(float* out, int frames);

private:
    struct Voice {
        const std::vector<float>* clip = nullptr; // null while the slot is free
        Voicing voicing;
        double at = 0.0; // position in the clip, in samples
        EarGains gains;  // where the gains stand now
        EarGains target; // where they go over the next block
        int serial = 0;
    };

    int slotOf(VoiceId voice) const; // -1 when the voice has ended
    void retarget(Voice& v);
    void mixVoice(Voice& v, float* out, int frames);
    void limit(float* out, int frames);

    int rate_;
    std::map<std::string, std::vector<float>> clips_;
    mutable std::mutex lock_;
    std::array<Voice, kVoices> voices_{};
    bool paused_ = false;
    float master_ = 1.0f;
    glm::vec3 listener_{0.0f};
    glm::vec3 facing_{0.0f, 0.0f, 1.0f};
    float limiterEnvelope_ = 0.0f; // the peak the limiter holds down to the ceiling
    float release_;                // per-sample fall of that peak
};

} // namespace gk
