#pragma once
// Scenarios: scripted play with expectations, one command a line (see docs/scenarios.md). The
// commands and expectations themselves are the tables of app/ScenarioTable.h.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace gk {

class Engine;

struct ScenarioLine {
    int number = 0;                 // 1-based line in the file
    std::vector<std::string> words; // split on spaces; quoted texts are one word
};

// Splits and checks a whole script: unknown commands and wrong arguments are found before
// anything runs. False with `error` as "line N: ...".
bool parseScenario(const std::string& text, std::vector<ScenarioLine>& out, std::string& error);

// Reads and parses the scenario file at `path`. A folder, an unreadable file, and a file without
// a single command are refused: each would otherwise pass while testing nothing. False with
// `error` as one line naming the file.
bool loadScenario(const std::string& path, std::vector<ScenarioLine>& out, std::string& error);

enum class ScenarioResult { Passed = 0, Failed = 1, BadLine = 2, LoadError = 3 };

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, float dt, std::ostream& out);

    // Runs after every frame (a window draws and presents here).
    std::function<void()> afterFrame;
    // Writes a PNG of what the window shows; unset when there is no window.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // When set (with a screenshot), each milestone writes a PNG named NN-NAME.png here.
    std::string milestoneShots;

    ScenarioResult run(const std::vector<ScenarioLine>& lines, std::string& failure);

private:
    Engine& engine_;
    float dt_;
    std::ostream& out_;
};

} // namespace gk
