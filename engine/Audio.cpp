/*
 * Turns the play requests of scene objects into backend voices and keeps a record of them. An
 * AudioSource packs its fields into a Voicing, starts a voice through the engine's Audio, then
 * reports the play to countPlay for the counts and the recent list. It keeps the id of the voice
 * play() started, and stop, isPlaying and lateUpdate work through that id. SilentAudio keeps a
 * countdown for each voice, which update runs down.
 */
#include "engine/Audio.h"

#include "engine/Clips.h"
#include "engine/Engine.h"

#include <algorithm>

namespace gk {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // backend() dereferences the pointer unchecked, so a null backend is replaced here.
    if (!backend_) backend_ = std::make_unique<SilentAudio>();
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    backend_->setPaused(paused);
}

void Audio::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterVolume(volume_);
}

void Audio::countPlay(const std::string& clip, bool placed, const vec3& from) {
    ++plays_[clip];
    // The serial goes on counting after old entries drop out, so a reader can tell new plays from
    // ones already seen even while the list stays at 32.
    heard_.push_back(Heard{clip, placed, from, ++serial_});
    // A frame plays a handful of sounds at most: the captions read them the same frame.
    if (heard_.size() > 32) heard_.pop_front();
}

int Audio::plays(const std::string& clip) const {
    auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

VoiceId SilentAudio::play(const std::string& clip, const Voicing& voicing) {
    VoiceId id = next_++;
    // A clip no recipe names has length 0: played once, it ends at the first unpaused update;
    // looped, it lasts until stopped.
    voices_[id] = Voice{clipLength(clip), voicing.loop, std::clamp(voicing.pitch, 0.25f, 4.0f)};
    return id;
}

void SilentAudio::adjust(VoiceId voice, const Voicing& voicing) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.pitch = std::clamp(voicing.pitch, 0.25f, 4.0f);
}

void SilentAudio::stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudio::playing(VoiceId voice) const { return voices_.count(voice) != 0; }

float SilentAudio::clipLength(const std::string& clip) const { return standardClipLength(clip); }

void SilentAudio::update(float unscaledDt) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Pitch speeds up the countdown: a 3 second clip at pitch 2 ends after 1.5 seconds. A
        // looping voice runs below zero and stays.
        it->second.left -= unscaledDt * it->second.pitch;
        if (it->second.left <= 0.0f && !it->second.loop) it = voices_.erase(it);
        else ++it;
    }
}

Voicing AudioSource::voicing() const {
    Voicing v;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    v.spatial = spatial;
    v.position = transform().position();
    v.minDistance = minDistance;
    v.maxDistance = maxDistance;
    return v;
}

void AudioSource::play() {
    Audio& audio = engine().audio();
    // Ends the voice of an earlier play() first; its id is about to be overwritten, and nothing
    // could stop it afterwards.
    if (voice_ >= 0) audio.backend().stop(voice_);
    voice_ = audio.backend().play(clip, voicing());
    audio.countPlay(clip, transform().position());
}

void AudioSource::playOneShot(const std::string& otherClip) {
    Audio& audio = engine().audio();
    const std::string& name = otherClip.empty() ? clip : otherClip;
    Voicing v = voicing();
    // The id of a one-shot is not kept, so stop() cannot reach it and a looping one would never
    // end.
    v.loop = false;
    audio.backend().play(name, v);
    audio.countPlay(name, transform().position());
}

void AudioSource::stop() {
    if (voice_ < 0) return;
    engine().audio().backend().stop(voice_);
    voice_ = -1;
}

// The id outlives a clip that ran out, so the backend has to be asked as well.
bool AudioSource::isPlaying() const { return voice_ >= 0 && engine().audio().backend().playing(voice_); }

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

// The voice follows its object and the fields; a one-shot keeps the place it started at.
void AudioSource::lateUpdate() {
    if (voice_ >= 0) engine().audio().backend().adjust(voice_, voicing());
}

void AudioSource::onDisable() { stop(); }

void AudioSource::describe(Fields<AudioSource>& f) {
    f.value("clip", &AudioSource::clip);
    f.value("volume", &AudioSource::volume);
    f.value("pitch", &AudioSource::pitch);
    f.value("loop", &AudioSource::loop);
    f.value("playOnAwake", &AudioSource::playOnAwake);
    f.value("spatial", &AudioSource::spatial);
    f.value("minDistance", &AudioSource::minDistance);
    f.value("maxDistance", &AudioSource::maxDistance);
    f.handler("PlayOneShot", &AudioSource::playOneShot);
}

} // namespace gk
