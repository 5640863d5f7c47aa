#pragma once
// The engine's audio: the backend, the global pause and volume (they survive scene loads), and
// the AudioSource component. Without a device the silent backend plays nothing but keeps each
// voice "playing" for its clip's length, so the game behaves the same.

#include "engine/AudioBackend.h"
#include "engine/Component.h"
#include "engine/Fields.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace gk {

class Audio {
public:
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to 0..1

    // Plays counted per clip name, for tests and the state dump; sounds of the world say where
    // they came from, for the captions.
    void countPlay(const std::string& clip) { countPlay(clip, false, vec3(0.0f)); }
    void countPlay(const std::string& clip, const vec3& from) { countPlay(clip, true, from); }
    int plays(const std::string& clip) const;

    struct Heard {
        std::string clip;
        bool placed = false;  // played by a source in the world (else the interface's own)
        vec3 from{0.0f};      // world position of that source
        long long serial = 0; // counts every play since the app started, from 1
    };
    // The last few plays, oldest first.
    const std::deque<Heard>& heard() const { return heard_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    bool paused_ = false;
    float volume_ = 1.0f;
    void countPlay(const std::string& clip, bool placed, const vec3& from);

    std::map<std::string, int> plays_;
    std::deque<Heard> heard_;
    long long serial_ = 0;
};

// Plays nothing; a voice lasts its clip's length of real time.
class SilentAudio final : public AudioBackend {
public:
    using AudioBackend::play;
    VoiceId play(const std::string& clip, const Voicing& voicing) override;
    void adjust(VoiceId voice, const Voicing& voicing) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;
    float clipLength(const std::string& clip) const override;
    void setPaused(bool paused) override { paused_ = paused; }
    void setMasterVolume(float) override {}
    void setListener(const vec3&, const vec3&) override {}
    void update(float unscaledDt) override;

private:
    struct Voice {
        float left;
        bool loop;
        float pitch;
    }; // `left`: seconds of the clip still to play
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

// A sound of the scene. A spatial source is heard from where its object stands: it falls silent
// with distance and pans between the ears as the listener (the main camera) turns; its playing
// voice follows the object, and changes of volume and pitch reach it, at every frame's end.
class AudioSource : public Component {
public:
    std::string clip;          // clip name ("footstep", "door", "music" ...); default none
    float volume = 1.0f;       // 0..1; default 1
    float pitch = 1.0f;        // playback rate, 0.25..4; default 1
    bool loop = false;         // default false
    bool playOnAwake = false;  // start when the object is first shown; default false
    bool spatial = false;      // heard from the object's position; default false (both ears alike)
    float minDistance = 2.0f;  // metres within which a spatial source plays at `volume`; default 2
    float maxDistance = 40.0f; // metres beyond which a spatial source is silent; default 40

    void play();
    void playOneShot(const std::string& otherClip = "");
    void stop();
    bool isPlaying() const;

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    static void describe(Fields<AudioSource>& f);

private:
    Voicing voicing() const;
    VoiceId voice_ = -1;
};

} // namespace gk
