#pragma once
// The scenario language as two tables: one entry per command (ScenarioCommands.cpp) and one per
// expectation (ScenarioExpectations.cpp). An entry holds everything about its line: the name, how
// many words follow it, the check made when the script is read and what it does when it runs.
// Adding a command or an expectation is adding one entry, and one row with an example to
// docs/scenarios.md (a test parses every entry's example from there).

#include "engine/Math.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace gk {

class Engine;
class Scene;

using Words = std::vector<std::string>;

struct Outcome {
    bool holds = false;
    std::string message; // what was expected and what was found
};

// What a running command works with: the engine, the frame time, and what earlier lines left.
struct ScenarioPlay {
    Engine& engine;
    float dt;                                // seconds a frame
    std::ostream& out;                       // where dump prints
    const std::function<void()>& afterFrame; // a window draws and presents here; may be empty
    // Writes a PNG of what the window shows; empty when there is no window.
    const std::function<bool(const std::string& path, std::string& error)>& screenshot;
    std::string startScene; // set by start; empty opens build index 0
    bool started = false;   // the first scene is open and frames may run
    bool stickHeld = false; // the joystick finger is down
    bool badLine = false;   // the failing line cannot run here at all (exit code 2, not 1)
    // When the run began, for the wall time printed at each milestone.
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    int milestones = 0;     // milestones passed so far
    std::string shotFolder; // with --milestone-shots: where each milestone writes NN-NAME.png

    void frames(long long n);
    Outcome check(const Words& expectation); // words from the kind on ("scene", "Menu")
    Scene& scene();                          // the active scene
};

struct ScenarioCommand {
    const char* name; // the first word of the line
    int minWords;     // words after the name, at least
    int maxWords;     // words after the name, at most; -1 for no limit
    bool setup;       // only before the first frame (start, store)
    // Checks the words (the name first) beyond their count when the script is read; the error
    // text, or empty when the line is fine. May be null when the count is all there is to check.
    std::string (*check)(const Words& w);
    // Runs the line; false with `failure` when it fails.
    bool (*run)(ScenarioPlay& play, const Words& w, std::string& failure);
};

struct ScenarioExpectation {
    const char* name; // the kind, the word after "expect" or "until"
    int minWords;     // words after the kind, at least
    int maxWords;     // words after the kind, at most
    // As for a command, with the words from the kind on; may be null.
    std::string (*check)(const Words& w);
    // Whether it holds now, and what was expected and found when it does not.
    Outcome (*holds)(ScenarioPlay& play, const Words& w);
};

std::span<const ScenarioCommand> scenarioCommands();
std::span<const ScenarioExpectation> scenarioExpectations();
const ScenarioCommand* findScenarioCommand(const std::string& name);         // null when unknown
const ScenarioExpectation* findScenarioExpectation(const std::string& name); // null when unknown

// The error of the expectation that starts at words[first], or empty when it is well formed.
std::string checkExpectation(const Words& words, size_t first);
// "until X within S": the expectation without its tail, and the seconds (`fallback` without one).
Words untilExpectation(const Words& words, double fallback, double& within);

// The walking commands (Walk.cpp): the joystick, the look field and a walk along the route.
bool holdStick(ScenarioPlay& play, vec2 deflection, std::string& failure);
bool dragLook(ScenarioPlay& play, vec2 drag, int frames, std::string& failure);
bool walkTo(ScenarioPlay& play, const std::string& target, double within, std::string& failure);
// The same walk to a point on the ground, ending within a metre of it.
bool walkToPoint(ScenarioPlay& play, vec3 point, double within, std::string& failure);

} // namespace gk
