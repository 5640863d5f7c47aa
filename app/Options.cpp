/*
 * Turns the command line into an Options in two passes. The first walks the arguments in order,
 * storing flags and checking each value by itself; the second checks which options go together,
 * once all of them are known, so their order on the command line does not matter. Both stop at the
 * first problem with one line in `error`, and `out` then keeps whatever was stored before it.
 * Options not named keep the defaults they came with.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace gk {

// The limits and defaults are spelled out as text here, and the limits again in parseOptions'
// messages: a change to kMaxSide, kMaxPixels, kMinDt or a default in Options has to be carried
// over by hand.
const char* usage() {
    return "usage: gorrak [options]\n"
           "  (no options)              play in a window\n"
           "  --headless --script FILE  run a scenario without a window; exit 0 when every\n"
           "                            expectation holds, 1 on the first that fails\n"
           "  --window --script FILE    run a scenario in a real window\n"
           "  --screenshot-on-exit PNG  with --window: write what the window shows at the end\n"
           "  --milestone-shots DIR     with --window: write DIR/NN-NAME.png at each milestone\n"
           "  --record-sound FILE       with --headless: mix the run's sound on its frame time and\n"
           "                            write it to FILE (raw 16-bit stereo, 44.1 kHz)\n"
           "  --save DIR                the save folder (default: $XDG_DATA_HOME/gorrak in a\n"
           "                            window; none for scenarios, which then keep nothing)\n"
           "  --data DIR                the folder of scenes and game data\n"
           "  --seed N                  seed of the game's random numbers\n"
           "  --dt S                    fixed frame time of a scenario in seconds, 0.0001 to 1\n"
           "                            (default 1/60)\n"
           "  --size WxH                screen size in pixels (default 1280x720), each side 16\n"
           "                            to 8192 and at most 7680x4320 pixels in all\n"
           "  --fullscreen              start the window fullscreen (F11 toggles it)\n"
           "  --frame-stats             start with the frame-time overlay shown (F3 toggles it)\n"
           "  --bake-navigation DIR     bake the navigation mesh of every scene in the build\n"
           "                            list into DIR (the data folder's navigation/) and exit\n"
           "  --verbose                 echo every log line to stderr\n"
           "  --trace                   playing in a window: four times a second, print the\n"
           "                            scene, the game clock, the player's place and its yaw\n"
           "                            (degrees), the time scale and the acceleration to stdout\n"
           "  --help                    this text\n"
           "A folder or file named by an option is never empty. A scenario is a regular file of\n"
           "at most 16 MiB.\n";
}

namespace {

// The whole text must be one finite number. strtof sets errno but does not clear it, hence the
// reset first; an empty text also ends at '\0', so it needs its own test; "inf" and "nan" parse
// and are turned away by isfinite. `out` is written only on success.
bool parseFloat(const std::string& s, float& out) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A bigger screen's frame buffers alone take gigabytes: 8K is the most a window is given.
constexpr int kMaxSide = 8192;
// A second limit beside the side limit: 8192x4050 is exactly 33,177,600 pixels and passes, while
// 8192x4320 is refused though each side fits.
constexpr long kMaxPixels = 7680L * 4320L;
constexpr float kMinDt = 0.0001f; // s: a scenario's "seconds 1" then takes 10,000 frames

// Splits at the first 'x', so in "1280x720x2" the second part is "720x2" and fails the digits
// test, as a sign or a space would. At most five digits a side keeps atoi far from overflow.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    std::string a = s.substr(0, x), b = s.substr(x + 1);
    if (a.empty() || b.empty() || a.find_first_not_of("0123456789") != std::string::npos ||
        b.find_first_not_of("0123456789") != std::string::npos || a.size() > 5 || b.size() > 5)
        return false;
    w = std::atoi(a.c_str());
    h = std::atoi(b.c_str());
    // `w` and `h` are already written when this refuses them, so they mean something only when the
    // result is true. The sides are checked before the product, which keeps the product small.
    return w >= 16 && h >= 16 && w <= kMaxSide && h <= kMaxSide && static_cast<long>(w) * h <= kMaxPixels;
}

} // namespace

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as this option's value and moves `i` past it, so the loop does
        // not read it as an option. Whatever stands there is taken, even with a leading dash:
        // "--seed -5" gets as far as the digits test and is refused by that message.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            into = argv[++i];
            // An empty folder or file would quietly mean the default (or here).
            if (into.empty()) {
                error = std::string(arg) + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--headless") out.headless = true;
        else if (arg == "--window") out.window = true;
        else if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--verbose") out.verbose = true;
        else if (arg == "--fullscreen") out.fullscreen = true;
        else if (arg == "--trace") out.trace = true;
        else if (arg == "--frame-stats") out.frameStats = true;
        else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--save") {
            if (!value(out.saveDir)) return false;
        } else if (arg == "--data") {
            if (!value(out.dataDir)) return false;
        } else if (arg == "--screenshot-on-exit") {
            if (!value(out.screenshotOnExit)) return false;
        } else if (arg == "--bake-navigation") {
            if (!value(out.bakeNavigation)) return false;
        } else if (arg == "--milestone-shots") {
            if (!value(out.milestoneShots)) return false;
        } else if (arg == "--record-sound") {
            if (!value(out.recordSound)) return false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // Nineteen digits are at most 9,999,999,999,999,999,999, below the 64-bit limit of
            // about 1.8e19, so strtoull cannot overflow. The price is that 20-digit seeds are
            // refused even where they would fit.
            if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return false;
            }
            out.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (arg == "--dt") {
            if (!value(v)) return false;
            // kMinDt is a float like the parsed value, so "0.0001" rounds to the very same number
            // and is accepted. Against a double 0.0001 it would compare as smaller and be refused.
            if (!parseFloat(v, out.dt) || out.dt < kMinDt || out.dt > 1.0f) {
                error = "--dt needs seconds from 0.0001 to 1, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, out.width, out.height)) {
                error =
                    "--size needs WIDTHxHEIGHT in pixels, each side 16 to 8192 and at most 7680x4320 in all, not \"" +
                    v + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + std::string(arg) + "\" (see --help)";
            return false;
        }
    }
    // Help skips the checks on combinations, so "--headless --help" works without a script. An
    // unknown option or a bad value has already failed above, even beside --help.
    if (out.help) return true;
    if (!out.bakeNavigation.empty() && (out.headless || out.window || !out.script.empty())) {
        error = "--bake-navigation runs on its own, without --headless, --window or --script";
        return false;
    }
    if (out.headless && out.window) {
        error = "--headless and --window exclude each other";
        return false;
    }
    if (out.headless && out.fullscreen) {
        error = "--fullscreen needs a window";
        return false;
    }
    if (out.headless && out.frameStats) {
        error = "--frame-stats needs a window";
        return false;
    }
    if (out.trace && !out.script.empty()) {
        error = "--trace is for play; a scenario has dump";
        return false;
    }
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    // `out.window` means a scenario in a window, not just any window: in plain play it is false,
    // so this option by itself is refused. The same goes for --milestone-shots.
    if (!out.screenshotOnExit.empty() && !out.window) {
        error = "--screenshot-on-exit needs --window";
        return false;
    }
    if (!out.milestoneShots.empty() && !out.window) {
        error = "--milestone-shots needs --window";
        return false;
    }
    if (!out.recordSound.empty() && !out.headless) {
        error = "--record-sound needs --headless";
        return false;
    }
    if (out.window && out.script.empty()) {
        error = "--window needs --script FILE";
        return false;
    }
    if (!out.script.empty() && !out.headless && !out.window) {
        error = "--script needs --headless or --window";
        return false;
    }
    // Unless help was asked for, a caller can now rely on one of two shapes: neither --headless
    // nor --window and no script, or exactly one of them with a script.
    return true;
}

} // namespace gk
