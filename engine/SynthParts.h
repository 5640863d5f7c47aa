#pragma once
// The pieces sounds made by code are built of: noise, filters, envelopes, a falling thump and a
// seamless loop. Deterministic, so the same clip comes out the same on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace gk::synth {

constexpr float kTwoPi = 6.28318531f;

// A small deterministic noise source in -1..1; std:: engines differ across standard libraries.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float unit() { return 0.5f * next() + 0.5f; } // 0..1

private:
    uint32_t state_;
};

// One-pole low pass; `cutoff` in Hz.
class LowPass {
public:
    float run(float in, float cutoff, float rate) {
        float a = 1.0f - std::exp(-kTwoPi * cutoff / rate);
        y_ += a * (in - y_);
        return y_;
    }

private:
    float y_ = 0.0f;
};

// Two-pole resonator (band pass) at `freq` Hz with pole radius `r` (closer to 1 rings longer).
class Resonator {
public:
    Resonator(float freq, float r, float rate)
        : b1_(2.0f * r * std::cos(kTwoPi * freq / rate)), b2_(-r * r), gain_(1.0f - r) {}
    float run(float in) {
        float y = gain_ * in + b1_ * y1_ + b2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b1_, b2_, gain_;
    float y1_ = 0.0f, y2_ = 0.0f;
};

inline float decay(float t, float tau) { return std::exp(-t / tau); }

// 0 -> 1 over `attack`, 1 until `length - release`, then back to 0.
inline float envelope(float t, float attack, float release, float length) {
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0f, (length - t) / release);
    return 1.0f;
}

inline std::vector<float> render(float seconds, int rate, const std::function<float(float)>& sample) {
    auto count = static_cast<size_t>(seconds * static_cast<float>(rate));
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = sample(static_cast<float>(i) / static_cast<float>(rate));
    return out;
}

// A falling sine: the body of every thump (steps, heartbeats, a door meeting its frame).
inline float thump(float t, float fromHz, float toHz, float tau) {
    if (t < 0.0f) return 0.0f;
    float bend = 0.05f; // seconds for the pitch to fall
    float phase = kTwoPi * (toHz * t + (fromHz - toHz) * bend * (1.0f - std::exp(-t / bend)));
    return std::sin(phase) * decay(t, tau);
}

// A loop of `seconds` from a texture that has no seam of its own: render `seconds + overlap`,
// then fold the overlap over the start with an equal-power cross-fade, so the last sample flows
// into the first.
std::vector<float> seamless(float seconds, float overlap, int rate, const std::function<float(float)>& sample);

} // namespace gk::synth
