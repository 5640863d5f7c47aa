#pragma once
// Frame time and the game clock. The engine fixes the frame time at the start of each frame:
// min(real frame time, maximumDeltaTime) × timeScale, the scale as it stood then. Each engine
// has its own; the timed sequences of its components wait on its `time` and `frameCount`.

namespace gk {

struct Time {
    float deltaTime = 0.0f;           // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;   // real seconds of this frame, bounded
    double time = 0.0;                // game clock: sum of scaled frame times, seconds
    double unscaledTime = 0.0;        // sum of unscaled frame times, seconds
    float timeScale = 1.0f;           // set any time; counts from the next frame
    float fixedDeltaTime = 0.02f;     // physics step, game seconds
    float maximumDeltaTime = 1.0f / 3.0f;  // bound on one frame's real time, seconds
    int maxStepsPerFrame = 8;         // physics steps at most per frame; the rest is dropped
    int targetFrameRate = -1;         // frames per second a window paces to; -1 platform default
    long long frameCount = 0;         // frames begun since the app started
};

} // namespace gk
