#pragma once
// The command line of the `gorrak` executable.

#include <cstdint>
#include <optional>
#include <string>

namespace gk {

struct Options {
    bool headless = false;             // --headless: no window, no audio device
    bool window = false;               // --window: a scenario in a real window
    bool help = false;                 // --help
    bool verbose = false;              // --verbose: echo every log line to stderr
    bool fullscreen = false;           // --fullscreen: start the window fullscreen (F11 toggles)
    bool frameStats = false;           // --frame-stats: start with the frame-time overlay (F3 toggles)
    bool trace = false;                // --trace: playing, print the clock and the player's place
    std::string script;                // --script FILE
    std::string saveDir;               // --save DIR; default the user's data folder (window) or none
    std::string dataDir;               // --data DIR; default the data beside the executable
    std::optional<std::uint64_t> seed; // --seed N
    float dt = 1.0f / 60.0f;           // --dt S: fixed frame time of scripted runs, seconds
    int width = 1280;                  // --size WxH
    int height = 720;
    std::string screenshotOnExit; // --screenshot-on-exit PNG
    std::string bakeNavigation;   // --bake-navigation DIR: bake every scene's mesh there and exit
    std::string milestoneShots;   // --milestone-shots DIR: a PNG at each milestone (window)
    std::string recordSound;      // --record-sound FILE: the mixed sound of a headless run
};

// Parses argv. On a bad option returns false and fills `error` with one line.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();

} // namespace gk
