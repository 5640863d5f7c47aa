#include "platform/sdl/Synth.h"

#include "engine/Clips.h"
#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

// Every clip peaks at -1 dBFS: the mixer's ceiling, so a clip alone never meets its limiter.
constexpr float kPeak = kCeiling;

void normalise(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f) return;
    // Clamped as well: the product can round a hair above the peak.
    for (float& s : samples) s = std::clamp(s * (kPeak / peak), -kPeak, kPeak);
}

} // namespace

const std::vector<std::string>& synthClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ClipRecipe& c : registeredClips()) out.emplace_back(c.name);
        return out;
    }();
    return names;
}

std::vector<float> synthesise(const std::string& name, int sampleRate) {
    if (sampleRate <= 0) return {};
    for (const ClipRecipe& c : registeredClips()) {
        if (name != c.name || !c.make) continue;
        // The length the engine's silent backend uses too, so a game plays the same either way.
        std::vector<float> samples = c.make(sampleRate, c.seconds);
        normalise(samples);
        return samples;
    }
    return {};
}

} // namespace gk
