#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace gk {

namespace {

constexpr float kQuarterPi = 0.785398163f;
constexpr float kLimiterRelease = 0.15f; // seconds for the held peak to fall by 1/e

float clampPitch(float pitch) { return std::clamp(pitch, 0.25f, 4.0f); }

// 1 inside minDistance, minDistance / d beyond it, faded to 0 over the last quarter to maxDistance.
float distanceGain(float d, float minDistance, float maxDistance) {
    float nearest = std::max(minDistance, 0.01f);
    if (d >= maxDistance) return 0.0f;
    float gain = d <= nearest ? 1.0f : nearest / d;
    float fadeFrom = maxDistance * 0.75f;
    if (d > fadeFrom) gain *= (maxDistance - d) / (maxDistance - fadeFrom);
    return gain;
}

} // namespace

EarGains earGains(const Voicing& voicing, const glm::vec3& position, const glm::vec3& forward) {
    float volume = std::clamp(voicing.volume, 0.0f, 1.0f);
    if (!voicing.spatial) return {volume, volume};
    glm::vec3 toSound = voicing.position - position;
    float d = glm::length(toSound);
    float gain = volume * distanceGain(d, voicing.minDistance, voicing.maxDistance);
    // Pan on the ground plane: a sound overhead or underfoot is heard in the middle.
    glm::vec3 ahead(forward.x, 0.0f, forward.z);
    if (glm::length(ahead) < 1e-4f) ahead = glm::vec3(0.0f, 0.0f, 1.0f);
    ahead = glm::normalize(ahead);
    glm::vec3 right(ahead.z, 0.0f, -ahead.x); // x right, z forward: the right hand of `ahead`
    glm::vec3 flat(toSound.x, 0.0f, toSound.z);
    float pan = 0.0f, front = 1.0f;
    if (glm::length(flat) > 1e-3f) {
        flat = glm::normalize(flat);
        pan = std::clamp(glm::dot(flat, right), -1.0f, 1.0f);
        front = glm::dot(flat, ahead);
    }
    if (front < 0.0f) gain *= 1.0f + 0.3f * front; // down to 0.7 straight behind
    float angle = (pan + 1.0f) * kQuarterPi;
    return {gain * std::cos(angle), gain * std::sin(angle)};
}

Mixer::Mixer(int sampleRate)
    : rate_(std::max(sampleRate, 1)),
      release_(std::exp(-1.0f / (kLimiterRelease * static_cast<float>(std::max(sampleRate, 1))))) {}

void Mixer::addClip(const std::string& name, std::vector<float> mono) {
    std::lock_guard<std::mutex> hold(lock_);
    clips_[name] = std::move(mono);
}

bool Mixer::hasClip(const std::string& name) const { return clips_.count(name) != 0; }

float Mixer::clipSeconds(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : static_cast<float>(it->second.size()) / static_cast<float>(rate_);
}

VoiceId Mixer::play(const std::string& name, const Voicing& voicing) {
    auto clip = clips_.find(name);
    if (clip == clips_.end() || clip->second.empty()) return -1;
    std::lock_guard<std::mutex> hold(lock_);
    for (int slot = 0; slot < kVoices; ++slot) {
        Voice& v = voices_[static_cast<size_t>(slot)];
        if (v.clip) continue;
        v.clip = &clip->second;
        v.voicing = voicing;
        v.at = 0.0;
        retarget(v);
        v.gains = v.target; // a new voice starts at its place, no slide
        v.serial = v.serial >= INT_MAX / kVoices - 1 ? 1 : v.serial + 1;
        return v.serial * kVoices + slot;
    }
    return -1;
}

void Mixer::adjust(VoiceId voice, const Voicing& voicing) {
    std::lock_guard<std::mutex> hold(lock_);
    int slot = slotOf(voice);
    if (slot < 0) return;
    Voice& v = voices_[static_cast<size_t>(slot)];
    bool loop = v.voicing.loop;
    v.voicing = voicing;
    v.voicing.loop = loop;
    retarget(v);
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard<std::mutex> hold(lock_);
    int slot = slotOf(voice);
    if (slot >= 0) voices_[static_cast<size_t>(slot)].clip = nullptr;
}

bool Mixer::playing(VoiceId voice) const {
    std::lock_guard<std::mutex> hold(lock_);
    return slotOf(voice) >= 0;
}

void Mixer::setPaused(bool paused) {
    std::lock_guard<std::mutex> hold(lock_);
    paused_ = paused;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard<std::mutex> hold(lock_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setListener(const glm::vec3& position, const glm::vec3& forward) {
    std::lock_guard<std::mutex> hold(lock_);
    listener_ = position;
    facing_ = forward;
    for (Voice& v : voices_)
        if (v.clip) retarget(v);
}

int Mixer::slotOf(VoiceId voice) const {
    if (voice < kVoices) return -1;
    int slot = voice % kVoices;
    const Voice& v = voices_[static_cast<size_t>(slot)];
    return v.clip && v.serial == voice / kVoices ? slot : -1;
}

void Mixer::retarget(Voice& v) { v.target = earGains(v.voicing, listener_, facing_); }

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard<std::mutex> hold(lock_);
    if (paused_ || frames <= 0) return;
    for (Voice& v : voices_)
        if (v.clip) mixVoice(v, out, frames);
    for (int i = 0; i < 2 * frames; ++i) out[i] *= master_;
    limit(out, frames);
}

// Reads the clip at the voice's pitch with linear interpolation; the gains slide to their target
// over the block so a turning head or a moving monster never clicks.
void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const std::vector<float>& s = *v.clip;
    const double length = static_cast<double>(s.size());
    const double step = clampPitch(v.voicing.pitch);
    const float slide = 1.0f / static_cast<float>(frames);
    EarGains from = v.gains;
    for (int i = 0; i < frames; ++i) {
        if (v.at >= length) {
            if (!v.voicing.loop) {
                v.clip = nullptr;
                return;
            }
            v.at = std::fmod(v.at, length);
        }
        auto index = static_cast<size_t>(v.at);
        float frac = static_cast<float>(v.at - static_cast<double>(index));
        size_t next = index + 1 < s.size() ? index + 1 : (v.voicing.loop ? 0 : index);
        float sample = s[index] + (s[next] - s[index]) * frac;
        float k = static_cast<float>(i + 1) * slide;
        out[2 * i] += sample * (from.left + (v.target.left - from.left) * k);
        out[2 * i + 1] += sample * (from.right + (v.target.right - from.right) * k);
        v.at += step;
    }
    v.gains = v.target;
}

// The held peak rises at once to any louder sample and falls slowly; the gain brings it to the
// ceiling. With an instant rise nothing passes above the ceiling; the slow fall keeps the
// gain from pumping between the waves of a loud sound.
void Mixer::limit(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        float peak = std::max(std::abs(out[2 * i]), std::abs(out[2 * i + 1]));
        limiterEnvelope_ = std::max(peak, limiterEnvelope_ * release_);
        if (limiterEnvelope_ <= kCeiling) continue;
        float gain = kCeiling / limiterEnvelope_;
        out[2 * i] *= gain;
        out[2 * i + 1] *= gain;
    }
}

} // namespace gk
