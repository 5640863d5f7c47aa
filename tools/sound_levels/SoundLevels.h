#pragma once
// Levels of a sound capture: raw 16-bit little-endian stereo (what SDL's disk driver and the
// game's --record-sound write), measured second by second.

#include <cstdint>
#include <string>
#include <vector>

namespace gk::levels {

struct Second {
    int index = 0;       // from the start of the measured span
    double peakDb = 0.0; // dBFS of the largest sample; -inf for silence
    double rmsDb = 0.0;  // dBFS of the root mean square of both channels
    long fullScale = 0;  // samples at full scale (|s| >= 32767)
};

struct Levels {
    std::vector<Second> seconds; // whole seconds only
    double peakDb = 0.0;         // over the whole span, the part second at the end included
    double rmsDb = 0.0;
    long fullScale = 0;
    double seconds_ = 0.0; // length of the span, seconds
};

// Reads the file's samples (left, right, left ...); a trailing part of a frame is dropped.
bool readRaw(const std::string& path, std::vector<int16_t>& samples, std::string& error);

// The levels of the span [from, to) in seconds (to < 0: the end).
Levels measure(const std::vector<int16_t>& samples, int rate, double from, double to);

double toDb(double linear); // 20 log10, -inf at 0

} // namespace gk::levels
