// Reading a scenario (splitting lines, checking each against its table entry) and running it.

#include "app/Scenario.h"

#include "app/ScenarioTable.h"
#include "app/ScenarioWords.h"
#include "engine/Engine.h"
#include "engine/Files.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gk {

namespace {

// Cuts a line into words at spaces, tabs and the '\r' of a CRLF file. Quotes may open and close
// inside a word: x "a b"c "" gives three words, x, a bc and an empty one.
bool split(const std::string& line, Words& words, std::string& error) {
    std::string word;
    bool inQuotes = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            // Only inside quotes, and only before a quote or another backslash, is a backslash an
            // escape; anywhere else it stays in the word as written.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
                continue;
            }
            if (c == '"') {
                inQuotes = false;
                continue;
            }
            word += c;
            continue;
        }
        // A '#' outside quotes ends the line even in the middle of a word; the word begun before
        // it is still added after the loop.
        if (c == '#') break;
        if (c == '"') {
            inQuotes = quoted = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            // `quoted` remembers that the word had quotes, so "" counts as an empty word while a
            // run of spaces adds none.
            if (!word.empty() || quoted) words.push_back(word);
            word.clear();
            quoted = false;
            continue;
        }
        word += c;
    }
    if (inQuotes) {
        error = "a quoted text is not closed";
        return false;
    }
    if (!word.empty() || quoted) words.push_back(word);
    return true;
}

// The words after the name must number from `min` to `max` (-1: no limit).
bool countFits(const Words& w, int min, int max) {
    int n = static_cast<int>(w.size()) - 1;
    return n >= min && (max < 0 || n <= max);
}

// The pointer returned is into the table's own storage, so it is good for as long as the table is.
template <class Entry> const Entry* findEntry(std::span<const Entry> table, const std::string& name) {
    for (const Entry& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

// Needs at least one word; parseScenario drops empty lines first. The count is tested before the
// entry's own check runs, so that check can index up to the entry's minimum. An empty result means
// the line is good.
std::string checkLine(const Words& w) {
    const ScenarioCommand* c = findScenarioCommand(w[0]);
    if (!c) return "unknown command \"" + w[0] + "\"";
    if (!countFits(w, c->minWords, c->maxWords)) return "wrong number of words for command \"" + w[0] + "\"";
    return c->check ? c->check(w) : std::string();
}

} // namespace

const ScenarioCommand* findScenarioCommand(const std::string& name) { return findEntry(scenarioCommands(), name); }

const ScenarioExpectation* findScenarioExpectation(const std::string& name) {
    return findEntry(scenarioExpectations(), name);
}

std::string checkExpectation(const Words& words, size_t first) {
    if (first >= words.size()) return "an expectation is missing";
    // The words are copied from `first` on, so that the expectation's name is word 0 and counting
    // works as it does for a command.
    Words w(words.begin() + static_cast<long>(first), words.end());
    const ScenarioExpectation* e = findScenarioExpectation(w[0]);
    if (!e) return "unknown expectation \"" + w[0] + "\"";
    if (!countFits(w, e->minWords, e->maxWords)) return "wrong number of words for expectation \"" + w[0] + "\"";
    return e->check ? e->check(w) : std::string();
}

Words untilExpectation(const Words& words, double fallback, double& within) {
    Words expectation(words.begin() + 1, words.end());
    within = fallback;
    // At least three words are asked for so that something is left to expect once the last two are
    // cut: "a b within 10" becomes "a b" with 10, while a bare "within 10" is left whole.
    if (expectation.size() >= 3 && expectation[expectation.size() - 2] == "within") {
        // A number that cannot be read gives the fallback again, whatever the failed call left in
        // `within`; the two words are cut all the same.
        if (!scenarioNumber(expectation.back(), within)) within = fallback;
        expectation.resize(expectation.size() - 2);
    }
    return expectation;
}

// Checks the whole script, so a misspelled command near its end is found before any line runs.
// Lines are appended to `out`, which on failure holds those before the bad one.
bool parseScenario(const std::string& text, std::vector<ScenarioLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        ++number;
        ScenarioLine line;
        line.number = number;
        std::string err;
        if (!split(raw, line.words, err)) {
            error = "line " + std::to_string(number) + ": " + err;
            return false;
        }
        if (line.words.empty()) continue;
        if (err = checkLine(line.words); !err.empty()) {
            error = "line " + std::to_string(number) + ": " + err;
            return false;
        }
        out.push_back(std::move(line));
    }
    return true;
}

void ScenarioPlay::frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        engine.frame(dt);
        if (afterFrame) afterFrame();
    }
}

// Only the name is looked up here; the number of words is not tested again, so `holds` gets them
// as they are.
Outcome ScenarioPlay::check(const Words& expectation) {
    if (expectation.empty()) return {false, "an expectation is missing"};
    const ScenarioExpectation* e = findScenarioExpectation(expectation[0]);
    if (!e) return {false, "unknown expectation \"" + expectation[0] + "\""};
    return e->holds(*this, expectation);
}

// Needs an open scene. The runner opens one before the first command that is not a setup command,
// so setup commands must not call this.
Scene& ScenarioPlay::scene() { return *engine.activeScene(); }

bool loadScenario(const std::string& path, std::vector<ScenarioLine>& out, std::string& error) {
    // A regular file only, and not a huge one: /dev/zero would be read for ever, a FIFO wait
    // for a writer that never comes.
    constexpr std::size_t kMaxScenarioBytes = 16u << 20;
    std::string text, why;
    if (readRegularFile(path, kMaxScenarioBytes, text, why) != FileRead::Ok) {
        error = "the scenario " + path + " " + why;
        return false;
    }
    if (!parseScenario(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!out.empty()) return true;
    error = path + ": no commands; a scenario without any tests nothing";
    return false;
}

ScenarioRunner::ScenarioRunner(Engine& engine, float dt, std::ostream& out) : engine_(engine), dt_(dt), out_(out) {}

namespace {

// Run once, by the first line that is not a setup line or, failing that, at the end of the script.
// Without a start scene named, the first of the build list is opened.
bool openStart(ScenarioPlay& play, std::string& failure) {
    play.started = true;
    // The first scene is the run's launch: it starts at the level the setup lines stored.
    play.engine.takeStoredQuality();
    std::string error;
    bool ok = play.startScene.empty() ? play.engine.openScene(0, error) : play.engine.openScene(play.startScene, error);
    if (!ok) failure = error;
    return ok;
}

// A failing line names the milestone it was on the way to: the next one the script marks.
std::string onTheWayTo(const std::vector<ScenarioLine>& lines, int number) {
    for (const auto& line : lines)
        if (line.number > number && line.words.size() == 2 && line.words[0] == "milestone")
            return "on the way to milestone " + line.words[1] + ": ";
    return {};
}

} // namespace

ScenarioResult ScenarioRunner::run(const std::vector<ScenarioLine>& lines, std::string& failure) {
    // The values are matched to ScenarioPlay's members by position, so reordering those members
    // means reordering this list.
    ScenarioPlay play{engine_, dt_, out_, afterFrame, screenshot};
    play.shotFolder = milestoneShots;
    for (const auto& line : lines) {
        std::string where = "line " + std::to_string(line.number) + ": ";
        const ScenarioCommand* c = line.words.empty() ? nullptr : findScenarioCommand(line.words[0]);
        if (!c) {
            failure = where + "not a command";
            return ScenarioResult::BadLine;
        }
        // Setup lines act on what the first scene will start from, so once it has been opened they
        // are refused as bad lines rather than run too late.
        if (c->setup && play.started) {
            failure = where + c->name + " is a setup command and comes before the first frame";
            return ScenarioResult::BadLine;
        }
        if (!c->setup && !play.started && !openStart(play, failure)) return ScenarioResult::LoadError;
        std::string why;
        // Cleared for each line: a command that returns false may set it to say that the line
        // itself is wrong, not that the game failed it.
        play.badLine = false;
        if (c->run(play, line.words, why)) continue;
        failure = where + onTheWayTo(lines, line.number) + why;
        return play.badLine ? ScenarioResult::BadLine : ScenarioResult::Failed;
    }
    // A script of setup lines alone still opens its start scene, so a scene that cannot be loaded
    // is reported.
    if (!play.started && !openStart(play, failure)) return ScenarioResult::LoadError;
    // An event name outside the game's catalogue is a fault wherever it was sent from.
    const auto& strays = engine_.analytics().strays();
    if (!strays.empty()) {
        failure = "the analytics event \"" + strays.front() + "\" is not one of the game's catalogue";
        return ScenarioResult::Failed;
    }
    if (play.milestones > 0) {
        std::chrono::duration<double> wall = std::chrono::steady_clock::now() - play.began;
        char line[160];
        std::snprintf(line, sizeof line, "passed %d milestones: wall %.1f s, game %.1f s", play.milestones,
                      wall.count(), play.engine.time().unscaledTime);
        out_ << line << "\n";
    }
    return ScenarioResult::Passed;
}

} // namespace gk
