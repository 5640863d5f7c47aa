// The game's sounds, made by code so nothing ships as a recording: the steps, the doors, the
// Gorrak's scream, growl and stomp, the explosion, the phone's shake, the interface's click, the
// heartbeat and the music; the night's own are in NightSounds.cpp.

#include "engine/Clips.h"
#include "engine/SynthParts.h"
#include "sounds/NightSounds.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

using namespace synth;

std::vector<float> footstep(int rate, float length) {
    Noise noise(7);
    LowPass crunch;
    float r = static_cast<float>(rate);
    return render(length, rate, [&](float t) {
        float grit = crunch.run(noise.next(), 1200.0f, r) * decay(t, 0.035f);
        return 0.8f * thump(t, 110.0f, 55.0f, 0.045f) + 1.6f * grit;
    });
}

std::vector<float> door(int rate, float length) {
    Noise noise(11);
    Resonator wood(640.0f, 0.995f, static_cast<float>(rate));
    Resonator hinge(1450.0f, 0.992f, static_cast<float>(rate));
    float phase = 0.0f;
    // The door swings for most of the clip and meets its frame near the end.
    const float shutAt = length * 0.78f;
    return render(length, rate, [&](float t) {
        // Stick-slip: a train of clicks whose rate wanders, rung through wood and hinge modes.
        float clickRate = 38.0f + 22.0f * std::sin(kTwoPi * 0.9f * t) + 8.0f * std::sin(kTwoPi * 3.1f * t);
        phase += clickRate / static_cast<float>(rate);
        float click = 0.0f;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            click = 1.0f;
        }
        float creak = (wood.run(click) + 0.6f * hinge.run(click)) * envelope(t, 0.08f, 0.2f, shutAt);
        float knock = t > shutAt ? decay(t - shutAt, 0.03f) : 0.0f;
        float shut = 0.9f * thump(t - shutAt, 90.0f, 48.0f, 0.09f) + 0.15f * noise.next() * knock;
        return 40.0f * creak + shut;
    });
}

std::vector<float> scream(int rate, float length) {
    Noise noise(13);
    LowPass breath;
    float phase = 0.0f;
    float r = static_cast<float>(rate);
    const float peakAt = length * 0.22f;
    return render(length, rate, [&](float t) {
        // The pitch climbs, cracks higher, then sags; a fast vibrato keeps it human.
        float glide = t < peakAt ? 520.0f + 245.0f * t / peakAt : 765.0f - 180.0f * (t - peakAt) / (length - peakAt);
        float f0 = glide * (1.0f + 0.03f * std::sin(kTwoPi * 6.5f * t));
        phase += f0 / r;
        float voice = 0.0f;
        for (int k = 1; k <= 9; ++k) {
            float formant = 1.0f + 1.5f * std::exp(-std::pow((static_cast<float>(k) * f0 - 2600.0f) / 900.0f, 2.0f));
            voice += std::sin(kTwoPi * phase * static_cast<float>(k)) * formant / static_cast<float>(k);
        }
        float air = breath.run(noise.next(), 3000.0f, r);
        return std::tanh(1.8f * (voice + 0.5f * air)) * envelope(t, 0.06f, length * 0.3f, length);
    });
}

// The Gorrak's growl: a low, rough voice that swells and falls, its pitch wavering, with breath.
std::vector<float> growl(int rate, float length) {
    Noise noise(41);
    Noise jitter(43);
    LowPass breath, throat;
    float phase = 0.0f;
    float r = static_cast<float>(rate);
    return render(length, rate, [&](float t) {
        float f0 = 62.0f + 14.0f * std::sin(kTwoPi * 0.7f * t) + 6.0f * jitter.next();
        phase += f0 / r;
        // A buzzing pulse train rather than a sine: the rasp of the throat.
        float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
        float rasp = throat.run(saw * (1.0f + 0.6f * noise.next()), 700.0f, r);
        float air = breath.run(noise.next(), 450.0f, r);
        float swell = std::sin(3.14159265f * std::min(1.0f, t / length));
        return std::tanh(2.5f * (rasp + 0.4f * air)) * swell;
    });
}

// A heavy bare foot coming down: a deep thud with a little grit.
std::vector<float> stomp(int rate, float length) {
    Noise noise(47);
    LowPass dirt;
    float r = static_cast<float>(rate);
    return render(length, rate, [&](float t) {
        float grit = dirt.run(noise.next(), 500.0f, r) * decay(t, 0.05f);
        return thump(t, 70.0f, 34.0f, 0.11f) + 1.2f * grit;
    });
}

std::vector<float> explosion(int rate, float length) {
    Noise noise(17);
    LowPass blast, body;
    float r = static_cast<float>(rate);
    return render(length, rate, [&](float t) {
        float cutoff = 200.0f + 3800.0f * decay(t, 0.25f);
        float roar = blast.run(noise.next(), cutoff, r) * decay(t, 0.55f);
        float rumble = body.run(noise.next(), 90.0f, r) * 6.0f * decay(t, 0.9f);
        float boom = thump(t, 70.0f, 28.0f, 0.6f);
        float attack = std::min(1.0f, t / 0.004f);
        return std::tanh(1.5f * (1.2f * roar + rumble + boom)) * attack;
    });
}

std::vector<float> shake(int rate, float length) {
    Noise noise(19);
    Noise amplitude(23);
    Resonator rattle(2100.0f, 0.97f, static_cast<float>(rate));
    float gate = 0.0f;
    float phase = 0.0f;
    return render(length, rate, [&](float t) {
        phase += 24.0f / static_cast<float>(rate);
        if (phase >= 1.0f) {
            phase -= 1.0f;
            gate = 0.5f + 0.5f * std::abs(amplitude.next());
        }
        float burst = phase < 0.35f ? gate : 0.0f;
        return 12.0f * rattle.run(noise.next() * burst) * envelope(t, 0.02f, length * 0.4f, length);
    });
}

std::vector<float> button(int rate, float length) {
    Noise noise(29);
    return render(length, rate, [&](float t) {
        float click = t < 0.003f ? noise.next() * 0.6f : 0.0f;
        return std::sin(kTwoPi * 1250.0f * t) * decay(t, 0.018f) + click;
    });
}

std::vector<float> heartbeat(int rate, float length) {
    Noise noise(31);
    LowPass muffle;
    float r = static_cast<float>(rate);
    return render(length, rate, [&](float t) {
        float lub = thump(t - 0.01f, 80.0f, 48.0f, 0.07f);
        float dub = 0.7f * thump(t - 0.29f, 95.0f, 55.0f, 0.06f);
        // The soft onset keeps the loop's seam from clicking.
        float flesh = muffle.run(noise.next(), 150.0f, r) * 3.0f * std::min(1.0f, t / 0.005f) * decay(t, 0.04f);
        return lub + dub + flesh;
    });
}

// A dark drone in which every partial and swell completes whole cycles over the loop, so it
// loops clean: frequencies are whole multiples of 1 / length.
std::vector<float> music(int rate, float length) {
    auto count = static_cast<size_t>(length * static_cast<float>(rate));
    float r = static_cast<float>(rate);
    auto cycles = [&](float hz) { return std::round(hz * length) / length; };
    // Wind: noise filtered around a circle (a first pass warms the filter with the tail) so the
    // end of the buffer flows into its start.
    std::vector<float> wind(count);
    Noise noise(37);
    for (float& w : wind) w = noise.next();
    LowPass windFilter;
    for (int pass = 0; pass < 2; ++pass) {
        for (float& w : wind) {
            float filtered = windFilter.run(w, 320.0f, r);
            if (pass == 1) w = filtered;
        }
    }
    // Pass 1 starts from the state pass 0 ended in, so wind[count - 1] -> wind[0] is one ordinary
    // filter step, as smooth as any other.
    const float root = cycles(55.0f), fifth = cycles(82.5f), beat = cycles(110.6f), high = cycles(165.0f);
    const float minor = cycles(58.27f);
    const float swellHz = cycles(0.25f), gustHz = cycles(0.375f), dreadHz = cycles(1.0f / 12.0f);
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / r;
        float swell = 0.6f + 0.4f * std::sin(kTwoPi * swellHz * t);
        float gust = 0.5f + 0.5f * std::sin(kTwoPi * gustHz * t + 1.0f);
        float dread = 0.5f - 0.5f * std::cos(kTwoPi * dreadHz * t);
        float drone = std::sin(kTwoPi * root * t) + 0.6f * std::sin(kTwoPi * fifth * t) +
                      0.35f * std::sin(kTwoPi * beat * t) + 0.2f * std::sin(kTwoPi * high * t);
        float minorSecond = 0.45f * std::sin(kTwoPi * minor * t) * dread;
        out[i] = 0.55f * swell * drone + minorSecond + 2.5f * gust * wind[i];
    }
    return out;
}

} // namespace

// Every clip of the game with its length, in seconds. The loops ("music", "heartbeat", "wind",
// "house") close without a click at the seam.
[[maybe_unused]] const bool registered = registerClips({
    {"footstep", 0.45f, footstep},
    {"door", 1.2f, door},
    {"scream", 2.5f, scream},
    {"music", 24.0f, music},
    {"explosion", 2.0f, explosion},
    {"shake", 0.3f, shake},
    {"button", 0.12f, button},
    {"heartbeat", 1.0f, heartbeat},
    {"growl", 2.2f, growl},
    {"stomp", 0.4f, stomp},
    {"wind", 30.0f, wind},
    {"house", 20.0f, house},
    {"dog", 2.4f, dog},
    {"creak", 1.6f, creak},
    {"footstep_grass", 0.45f, stepGrass},
    {"footstep_wood", 0.45f, stepWood},
    {"footstep_stone", 0.45f, stepStone},
});

} // namespace gk
