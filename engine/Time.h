#pragma once
// Frame time and the game clock. The engine fixes the frame time at the start of each frame:
// min(real frame time, maximumDeltaTime) × timeScale, the scale as it stood then. Each engine
// has its own; the timed sequences of its components wait on its `time` and `frameCount`.

#include <cmath>

namespace gk {

// The game's rules were tuned at 60 frames a second. A rule written as an amount per frame keeps
// its amount per 1/60 s of frame time, so it plays alike at 20, 30, 60 or 120 frames a second.
inline constexpr float kTunedFrame = 1.0f / 60.0f; // seconds

// How many 60ths of a second `seconds` spans: 1 for a frame at 60, 2 at 30, 0.5 at 120.
inline float tunedFrames(float seconds) { return seconds / kTunedFrame; }

// The share of the way a factor taken once per 60th of a second covers in `seconds`: `factor`
// itself at 60 frames a second, two such steps in one at 30, so an approach towards a target
// (a turn, a filter) follows one curve at every frame rate.
inline float tunedShare(float factor, float seconds) {
    if (factor >= 1.0f) return 1.0f;
    return 1.0f - std::pow(1.0f - factor, tunedFrames(seconds));
}

struct Time {
    float deltaTime = 0.0f;               // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;       // real seconds of this frame, bounded
    double time = 0.0;                    // game clock: sum of scaled frame times, seconds
    double unscaledTime = 0.0;            // sum of unscaled frame times, seconds
    float timeScale = 1.0f;               // set any time; counts from the next frame
    float fixedDeltaTime = 0.02f;         // physics step, game seconds
    float maximumDeltaTime = 1.0f / 3.0f; // bound on one frame's real time, seconds
    int maxStepsPerFrame = 8;             // physics steps at most per frame; the rest is dropped
    int targetFrameRate = -1;             // frames per second a window paces to; -1 platform default
    long long frameCount = 0;             // frames begun since the app started
};

} // namespace gk
