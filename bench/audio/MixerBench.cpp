// The game's mixer on the audio thread: one device buffer (1,024 frames, 23 ms at 44.1 kHz) of
// N placed, pitched voices of the synthesised clips, the limiter included. A phone's buffer must
// mix in a small part of its 23 ms.
#include "platform/sdl/Mixer.h"
#include "platform/sdl/Synth.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 1024;

void BM_MixBuffer(benchmark::State& state) {
    gk::Mixer mixer(kRate);
    for (const char* clip : {"wind", "house", "growl", "heartbeat", "footstep"})
        mixer.addClip(clip, gk::synthesise(clip, kRate));
    const char* clips[] = {"wind", "house", "growl", "heartbeat", "footstep"};
    for (int i = 0; i < state.range(0); ++i) {
        gk::Voicing v;
        v.loop = true;
        v.spatial = true;
        v.position = glm::vec3(static_cast<float>(i % 7) - 3.0f, 0.0f, static_cast<float>(i % 5) + 2.0f);
        v.pitch = 1.0f + 0.05f * static_cast<float>(i % 4);
        mixer.play(clips[i % 5], v);
    }
    std::vector<float> out(2 * kFrames);
    float turn = 0.0f;
    for (auto _ : state) {
        // The listener turns every buffer, as a player's look does, so every gain slides.
        turn += 0.05f;
        mixer.setListener(glm::vec3(0.0f), glm::vec3(std::sin(turn), 0.0f, std::cos(turn)));
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();
