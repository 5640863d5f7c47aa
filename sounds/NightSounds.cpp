// The night around the player: the wind in the trees outside, a house's own hum inside, a dog
// far off, the creak of a hanging sign, and footsteps on grass, boards and stone.

#include "sounds/NightSounds.h"

#include "engine/SynthParts.h"

namespace gk::synth {

namespace {

// Slow swells of the wind from incommensurate sines: 0..1, never repeating within a loop.
float gust(float t) {
    float g = 0.55f + 0.25f * std::sin(kTwoPi * 0.071f * t) + 0.15f * std::sin(kTwoPi * 0.13f * t + 1.3f) +
              0.1f * std::sin(kTwoPi * 0.031f * t + 4.0f);
    return std::clamp(g, 0.0f, 1.0f);
}

// A bark: a rough voice whose pitch falls, shaped by the dog's mouth.
float bark(float t, float pitch) {
    if (t < 0.0f || t > 0.22f) return 0.0f;
    float f0 = pitch * (1.0f - 0.3f * t / 0.22f);
    float voice = 0.0f;
    for (int k = 1; k <= 8; ++k) {
        float hz = f0 * static_cast<float>(k);
        float mouth = std::exp(-std::pow((hz - 1100.0f) / 700.0f, 2.0f)) + 0.3f;
        voice += std::sin(kTwoPi * hz * t) * mouth / static_cast<float>(k);
    }
    return voice * std::min(1.0f, t / 0.008f) * decay(t, 0.07f);
}

// Stick-slip of a dry joint: clicks at `hz`, which the caller sweeps.
class StickSlip {
public:
    float run(float hz, float rate) {
        phase_ += hz / rate;
        if (phase_ < 1.0f) return 0.0f;
        phase_ -= 1.0f;
        return 1.0f;
    }

private:
    float phase_ = 0.0f;
};

} // namespace

std::vector<float> wind(int rate, float seconds) {
    Noise noise(101), rustleNoise(103), chance(107);
    LowPass body, body2, low, hiss, crisp, rustleSmooth;
    Resonator whistleA(480.0f, 0.9993f, static_cast<float>(rate)), whistleB(730.0f, 0.9992f, static_cast<float>(rate));
    float r = static_cast<float>(rate);
    float rustleTarget = 0.0f;
    float nextChoice = 0.0f;
    return seamless(seconds, 2.0f, rate, [&](float t) {
        float g = gust(t);
        float n = noise.next();
        // The body of the wind: noise whose brightness and loudness follow the gusts.
        float cutoff = 220.0f + 700.0f * g * g;
        float air = body2.run(body.run(n, cutoff, r), cutoff, r) * (0.9f + 1.1f * g);
        float rumble = low.run(n, 70.0f, r) * 2.5f * g;
        float whistle = (whistleA.run(n) + 0.7f * whistleB.run(n)) * 6.0f * g * g * g;
        // Leaves: bright noise in bursts, more of them in a gust.
        if (t >= nextChoice) {
            nextChoice = t + 0.04f;
            rustleTarget = chance.unit() < 0.25f + 0.6f * g ? chance.unit() : 0.0f;
        }
        float rustle = rustleSmooth.run(rustleTarget, 9.0f, r);
        float leafNoise = rustleNoise.next();
        float leaves = crisp.run(leafNoise - hiss.run(leafNoise, 2200.0f, r), 6000.0f, r) * rustle * 0.22f;
        return air + rumble + whistle + leaves;
    });
}

std::vector<float> house(int rate, float seconds) {
    Noise noise(109);
    LowPass muffle, draught;
    Resonator tick(3200.0f, 0.985f, static_cast<float>(rate));
    float r = static_cast<float>(rate);
    return seamless(seconds, 1.5f, rate, [&](float t) {
        // The mains in the walls and an old fridge somewhere: a low buzz that never stops.
        float wobble = 1.0f + 0.08f * std::sin(kTwoPi * 0.23f * t);
        float hum = (std::sin(kTwoPi * 50.0f * t) + 0.6f * std::sin(kTwoPi * 100.0f * t) +
                     0.25f * std::sin(kTwoPi * 150.0f * t)) *
                    0.18f * wobble;
        // The wind outside, through the walls: only its lowest part.
        float n = noise.next();
        float outside = muffle.run(draught.run(n, 300.0f, r), 140.0f, r) * (0.6f + 1.2f * gust(t + 40.0f));
        // A clock in another room, once a second.
        float since = t - std::floor(t);
        float click = since < 0.002f ? n : 0.0f;
        return hum + 4.0f * outside + 0.25f * tick.run(click);
    });
}

std::vector<float> dog(int rate, float seconds) {
    float r = static_cast<float>(rate);
    Noise rough(113);
    // Two barks and a late third, as a dog far off answers something.
    std::vector<float> dry = render(seconds, rate, [&](float t) {
        float b = bark(t - 0.05f, 560.0f) + 0.9f * bark(t - 0.42f, 520.0f) + 0.7f * bark(t - 1.15f, 600.0f);
        return b * (1.0f + 0.35f * rough.next());
    });
    // Far away: the highs gone, and the houses throw the barks back.
    std::vector<float> out(dry.size());
    LowPass air, air2;
    auto echo = [&](size_t i, float delay, float gain) {
        auto back = static_cast<size_t>(delay * r);
        return i >= back ? gain * dry[i - back] : 0.0f;
    };
    for (size_t i = 0; i < dry.size(); ++i) {
        float wet = dry[i] + echo(i, 0.31f, 0.35f) + echo(i, 0.67f, 0.15f);
        out[i] = air2.run(air.run(wet, 1300.0f, r), 1300.0f, r);
    }
    return out;
}

std::vector<float> creak(int rate, float seconds) {
    float r = static_cast<float>(rate);
    StickSlip joint;
    Resonator iron(820.0f, 0.996f, r), hook(1900.0f, 0.993f, r), board(310.0f, 0.994f, r);
    // The sign swings out and back: two creaks, the second a little lower.
    return render(seconds, rate, [&](float t) {
        float out = envelope(t, 0.12f, 0.15f, 0.65f);
        float back = t > 0.8f ? envelope(t - 0.8f, 0.12f, 0.2f, 0.7f) : 0.0f;
        float swing = std::max(out, back);
        float sweep = t < 0.8f ? t / 0.65f : (t - 0.8f) / 0.7f;
        float hz = (t < 0.8f ? 30.0f : 24.0f) + 45.0f * std::sin(3.14159265f * std::clamp(sweep, 0.0f, 1.0f));
        float click = swing > 0.0f ? joint.run(hz, r) : 0.0f;
        return (iron.run(click) + 0.5f * hook.run(click) + 0.8f * board.run(click)) * swing;
    });
}

std::vector<float> stepGrass(int rate, float seconds) {
    Noise noise(127);
    LowPass dull;
    float r = static_cast<float>(rate);
    return render(seconds, rate, [&](float t) {
        // Blades brushed and pressed: a soft bright swish in two parts, hardly any thud.
        float n = noise.next();
        float bright = n - dull.run(n, 1800.0f, r);
        float swish =
            std::min(1.0f, t / 0.012f) * decay(t, 0.06f) + (t > 0.07f ? 0.5f * decay(t - 0.07f, 0.05f) : 0.0f);
        return bright * swish + 0.25f * thump(t, 90.0f, 60.0f, 0.03f);
    });
}

std::vector<float> stepWood(int rate, float seconds) {
    Noise noise(131);
    float r = static_cast<float>(rate);
    Resonator hollow(190.0f, 0.9975f, r), knock(880.0f, 0.993f, r);
    return render(seconds, rate, [&](float t) {
        // A heel on a board over a void: a knock that rings hollow.
        float hit = t < 0.003f ? noise.next() : 0.0f;
        float toe = t > 0.09f && t < 0.092f ? 0.5f * noise.next() : 0.0f;
        return thump(t, 120.0f, 70.0f, 0.05f) + 18.0f * hollow.run(hit + toe) + 10.0f * knock.run(hit + toe);
    });
}

std::vector<float> stepStone(int rate, float seconds) {
    Noise noise(137);
    float r = static_cast<float>(rate);
    Resonator heel(2300.0f, 0.985f, r), slab(1150.0f, 0.99f, r);
    std::vector<float> dry = render(seconds, rate, [&](float t) {
        // A hard heel on a slab: a sharp click, a short thud, a little grit.
        float hit = t < 0.002f ? noise.next() : 0.0f;
        float grit = noise.next() * 0.06f * decay(t, 0.02f);
        return 10.0f * heel.run(hit) + 8.0f * slab.run(hit) + 0.6f * thump(t, 150.0f, 90.0f, 0.025f) + grit;
    });
    // A cellar's walls give the click back.
    auto back = static_cast<size_t>(0.055f * r);
    for (size_t i = dry.size(); i-- > back;) dry[i] += 0.3f * dry[i - back];
    return dry;
}

} // namespace gk::synth
