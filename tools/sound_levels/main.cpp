// sound_levels: peak and RMS per second of a sound capture (raw 16-bit stereo, as SDL's disk
// driver and `gorrak --record-sound` write it), and the whole span's; exits 1 when a sample is at
// full scale or, with --floor, when a second's RMS falls below the floor (the night went silent).
//   sound_levels FILE [--rate HZ] [--from S] [--to S] [--floor DBFS]

#include "tools/sound_levels/SoundLevels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "sound_levels: %s\nusage: sound_levels FILE [--rate HZ] [--from S] [--to S] [--floor DBFS]\n",
                 why);
    return 2;
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string file;
    double rate = 44100, from = 0, to = -1;
    std::optional<double> floor;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        double v = 0;
        if (arg == "--rate" || arg == "--from" || arg == "--to" || arg == "--floor") {
            if (i + 1 >= argc || !number(argv[i + 1], v)) return usage((arg + " needs a number").c_str());
            ++i;
            if (arg == "--rate") rate = v;
            else if (arg == "--from") from = v;
            else if (arg == "--to") to = v;
            else floor = v;
        } else if (file.empty() && arg.rfind("--", 0) != 0) {
            file = arg;
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (file.empty()) return usage("no capture file given");
    if (rate < 1000 || rate > 384000) return usage("--rate must be 1000 to 384000");
    std::vector<int16_t> samples;
    std::string error;
    if (!gk::levels::readRaw(file, samples, error)) return usage(error.c_str());
    gk::levels::Levels l = gk::levels::measure(samples, static_cast<int>(rate), from, to);
    std::printf("second  peak dBFS  RMS dBFS  at full scale\n");
    const gk::levels::Second* quietest = nullptr;
    for (const auto& s : l.seconds) {
        std::printf("%6d  %9.1f  %8.1f  %13ld\n", s.index, s.peakDb, s.rmsDb, s.fullScale);
        if (!quietest || s.rmsDb < quietest->rmsDb) quietest = &s;
    }
    std::printf("whole %.1f s: peak %.1f dBFS, RMS %.1f dBFS, %ld samples at full scale", l.seconds_, l.peakDb, l.rmsDb,
                l.fullScale);
    if (quietest) std::printf("; quietest second %d at %.1f dBFS", quietest->index, quietest->rmsDb);
    std::printf("\n");
    int code = 0;
    if (l.fullScale > 0) {
        std::printf("FAIL: %ld samples at full scale\n", l.fullScale);
        code = 1;
    }
    if (floor && l.seconds.empty()) {
        std::printf("FAIL: not one whole second to measure\n");
        code = 1;
    }
    if (floor && quietest && quietest->rmsDb < *floor) {
        std::printf("FAIL: second %d is at %.1f dBFS RMS, below the floor of %.1f\n", quietest->index, quietest->rmsDb,
                    *floor);
        code = 1;
    }
    return code;
}
