/*
 * Turns interleaved stereo samples into peak, RMS and full-scale counts. measure() walks the span
 * once and feeds each value to two sums, one for the current second and one for the whole. The
 * sums stay linear and become decibels when they are read out.
 */
#include "tools/sound_levels/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace gk::levels {

namespace {

struct Sum {
    double squares = 0.0;
    long count = 0;
    int peak = 0;
    long fullScale = 0;

    void add(int16_t s) {
        // An int, because the magnitude of -32768 does not fit int16_t.
        int v = std::abs(static_cast<int>(s));
        squares += static_cast<double>(v) * v;
        ++count;
        peak = std::max(peak, v);
        if (v >= 32767) ++fullScale;
    }
    double peakDb() const { return toDb(peak / 32768.0); }
    // With no samples the mean would be 0 / 0, so an empty sum reads as silence.
    double rmsDb() const { return count ? toDb(std::sqrt(squares / static_cast<double>(count)) / 32768.0) : toDb(0.0); }
};

} // namespace

double toDb(double linear) {
    if (linear <= 0.0) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

bool readRaw(const std::string& path, std::vector<int16_t>& samples, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four bytes make a frame: 10 bytes give 2 frames, and the last 2 bytes are dropped.
    size_t frames = bytes.size() / 4;
    samples.resize(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return true;
}

Levels measure(const std::vector<int16_t>& samples, int rate, double from, double to) {
    Levels out;
    auto frames = static_cast<long>(samples.size() / 2);
    // Both ends are held inside the capture, and the end never falls before the start, so a
    // reversed span is empty.
    long first = std::clamp(static_cast<long>(from * rate), 0L, frames);
    long last = to < 0.0 ? frames : std::clamp(static_cast<long>(to * rate), first, frames);
    out.seconds_ = static_cast<double>(last - first) / rate;
    Sum whole;
    // The rate must be above 0 or the loop would not advance. At rate 100, 350 frames give three
    // seconds and a part of 50 frames.
    for (long start = first; start < last; start += rate) {
        long end = std::min(last, start + rate);
        Sum second;
        for (long f = start; f < end; ++f) {
            for (int c = 0; c < 2; ++c) {
                second.add(samples[static_cast<size_t>(2 * f + c)]);
                whole.add(samples[static_cast<size_t>(2 * f + c)]);
            }
        }
        if (end - start < rate) break; // a part second counts in the whole only
        out.seconds.push_back(
            {static_cast<int>((start - first) / rate), second.peakDb(), second.rmsDb(), second.fullScale});
    }
    out.peakDb = whole.peakDb();
    out.rmsDb = whole.rmsDb();
    out.fullScale = whole.fullScale;
    return out;
}

} // namespace gk::levels
