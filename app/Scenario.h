#pragma once
// Scenarios: scripted play with expectations, one command a line (see docs/scenarios.md).

#include "engine/Math.h"
#include "engine/Value.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace gk {

class Engine;
class SceneObject;
class Component;

struct ScenarioLine {
    int number = 0;                  // 1-based line in the file
    std::vector<std::string> words;  // split on spaces; quoted texts are one word
};

// Splits and checks a whole script: unknown commands and wrong arguments are found before
// anything runs. False with `error` as "line N: ...".
bool parseScenario(const std::string& text, std::vector<ScenarioLine>& out, std::string& error);

enum class ScenarioResult { Passed = 0, Failed = 1, BadLine = 2, LoadError = 3 };

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, float dt, std::ostream& out);

    // Runs after every frame (a window draws and presents here).
    std::function<void()> afterFrame;
    // Writes a PNG of what the window shows; unset when there is no window.
    std::function<bool(const std::string& path, std::string& error)> screenshot;

    ScenarioResult run(const std::vector<ScenarioLine>& lines, std::string& failure);

private:
    using Words = std::vector<std::string>;
    struct Outcome {
        bool holds = false;
        std::string message;   // what was expected and what was found
    };
    // A command gets its line's words (the command first); false with `failure` when it fails.
    using Command = bool (ScenarioRunner::*)(const Words& w, std::string& failure);
    // An expectation gets its words from its kind on ("scene", "Menu").
    using Expectation = Outcome (ScenarioRunner::*)(const Words& w);
    static const std::map<std::string, Command>& commands();
    static const std::map<std::string, Expectation>& expectations();

    Outcome check(const Words& expectation);
    void frames(int n);
    bool openStart(std::string& failure);

    // Commands (ScenarioCommands.cpp, Walk.cpp).
    bool start(const Words& w, std::string& failure);
    bool preset(const Words& w, std::string& failure);
    bool runFrames(const Words& w, std::string& failure);
    bool runSeconds(const Words& w, std::string& failure);
    bool until(const Words& w, std::string& failure);
    bool press(const Words& w, std::string& failure);
    bool tap(const Words& w, std::string& failure);
    bool touch(const Words& w, std::string& failure);
    bool mouse(const Words& w, std::string& failure);
    bool key(const Words& w, std::string& failure);
    bool accel(const Words& w, std::string& failure);
    bool teleport(const Words& w, std::string& failure);
    bool call(const Words& w, std::string& failure);
    bool setFlag(const Words& w, std::string& failure);
    bool dump(const Words& w, std::string& failure);
    bool load(const Words& w, std::string& failure);
    bool shoot(const Words& w, std::string& failure);
    bool expect(const Words& w, std::string& failure);
    bool stickCommand(const Words& w, std::string& failure);
    bool lookCommand(const Words& w, std::string& failure);
    bool walkCommand(const Words& w, std::string& failure);
    bool stick(vec2 deflection, std::string& failure);
    bool look(vec2 drag, int frames, std::string& failure);
    bool walkTo(const std::string& target, double within, std::string& failure);

    // Expectations (ScenarioExpectations.cpp).
    Outcome expectScene(const Words& w);
    Outcome expectState(const Words& w);
    Outcome expectText(const Words& w);
    Outcome expectStore(const Words& w);
    Outcome expectStoreInt(const Words& w);
    Outcome expectFlag(const Words& w);
    Outcome expectValue(const Words& w);
    Outcome expectNear(const Words& w);
    Outcome expectFacing(const Words& w);
    Outcome expectTimeScale(const Words& w);
    Outcome expectQuality(const Words& w);
    Outcome expectLog(const Words& w);
    Outcome expectEvent(const Words& w);
    Outcome expectPlayed(const Words& w);

    Engine& engine_;
    float dt_;
    std::ostream& out_;
    bool started_ = false;
    bool stickHeld_ = false;
    bool badLine_ = false;   // the failing command's line cannot run here at all
    std::string startScene_;
};

} // namespace gk
