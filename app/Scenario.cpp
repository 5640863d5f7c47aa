#include "app/Scenario.h"

#include "app/ScenarioWords.h"
#include "engine/Engine.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace gk {

namespace {

// Words a command takes: the least and the most (-1 for no limit).
struct Arity {
    int min;
    int max;
};

const std::map<std::string, Arity> kCommands = {
    {"start", {1, 1}}, {"store", {3, 3}}, {"frames", {1, 1}}, {"seconds", {1, 1}}, {"until", {2, -1}},
    {"press", {1, 1}}, {"tap", {2, 2}}, {"touch", {2, 4}}, {"mouse", {1, 3}}, {"key", {2, 2}},
    {"accel", {3, 3}}, {"teleport", {3, 4}}, {"call", {1, 2}}, {"dump", {0, 0}}, {"expect", {2, -1}},
    {"screenshot", {1, 1}}, {"stick", {2, 2}}, {"look", {2, 4}}, {"walkto", {1, 3}}, {"load", {1, 1}}, {"flag", {2, 2}},
};

// Expectation kinds and the words after the kind.
const std::map<std::string, Arity> kExpectations = {
    {"scene", {1, 1}}, {"active", {1, 1}}, {"inactive", {1, 1}}, {"gone", {1, 1}}, {"text", {2, 2}},
    {"store", {2, 2}}, {"storeint", {2, 2}}, {"flag", {2, 2}}, {"value", {3, 3}}, {"near", {5, 5}},
    {"facing", {4, 4}}, {"timescale", {1, 1}}, {"quality", {1, 1}}, {"log", {1, 1}}, {"nolog", {1, 1}}, {"event", {1, 2}},
    {"played", {1, 2}},
};

bool split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::string word;
    bool inQuotes = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) { word += line[++i]; continue; }
            if (c == '"') { inQuotes = false; continue; }
            word += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') { inQuotes = quoted = true; continue; }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty() || quoted) words.push_back(word);
            word.clear();
            quoted = false;
            continue;
        }
        word += c;
    }
    if (inQuotes) { error = "a quoted text is not closed"; return false; }
    if (!word.empty() || quoted) words.push_back(word);
    return true;
}



std::string checkArity(const std::map<std::string, Arity>& table, const std::vector<std::string>& words, size_t first,
                       const char* what) {
    auto it = table.find(words[first]);
    if (it == table.end()) return std::string("unknown ") + what + " \"" + words[first] + "\"";
    int n = static_cast<int>(words.size() - first - 1);
    if (n < it->second.min || (it->second.max >= 0 && n > it->second.max))
        return std::string("wrong number of words for ") + what + " \"" + words[first] + "\"";
    return {};
}

std::string checkExpectation(const std::vector<std::string>& words, size_t first) {
    if (first >= words.size()) return "an expectation is missing";
    std::vector<std::string> w(words.begin() + static_cast<long>(first), words.end());
    // "until X within S": the tail is not part of the expectation.
    if (w.size() >= 3 && w[w.size() - 2] == "within") w.resize(w.size() - 2);
    if (auto err = checkArity(kExpectations, w, 0, "expectation"); !err.empty()) return err;
    const std::string& k = w[0];
    double d;
    if (k == "near") {
        for (size_t i = 2; i < 6; ++i)
            if (!scenarioNumber(w[i], d)) return "expect near needs X Y Z R as numbers";
    }
    if (k == "facing") {
        for (size_t i = 2; i < 5; ++i)
            if (!scenarioNumber(w[i], d)) return "expect facing needs PITCH YAW R as numbers";
    }
    if (k == "value") {
        static const std::set<std::string> ops = {"=", "!=", "<", "<=", ">", ">=", "~"};
        if (w[1].size() < 2 || w[1][0] != '@' || w[1].find('.') == std::string::npos) return "expect value needs @Type.field";
        if (!ops.count(w[2])) return "unknown comparison \"" + w[2] + "\"";
    }
    if ((k == "timescale" || k == "quality") && !scenarioNumber(w[1], d)) return "expect " + k + " needs a number";
    if (k == "storeint" && !scenarioNumber(w[2], d)) return "expect storeint needs a number";
    if ((k == "event" || k == "played") && w.size() == 3 && !scenarioNumber(w[2], d))
        return "expect " + k + " COUNT must be a number";
    if (k == "flag" && w[1].find('.') == std::string::npos) return "expect flag needs Type.name";
    return {};
}

std::string checkLine(const std::vector<std::string>& w) {
    if (auto err = checkArity(kCommands, w, 0, "command"); !err.empty()) return err;
    const std::string& c = w[0];
    double d;
    long long n;
    if (c == "store") {
        if (w[1] != "text" && w[1] != "int") return "store needs \"text\" or \"int\"";
        if (w[1] == "int" && !scenarioInteger(w[3], n)) return "store int needs a whole number";
    }
    if (c == "frames" && (!scenarioInteger(w[1], n) || n < 0)) return "frames needs a whole number";
    if (c == "flag" && w[1].find('.') == std::string::npos) return "flag needs Type.name";
    if (c == "seconds" && (!scenarioNumber(w[1], d) || d < 0)) return "seconds needs a number of seconds";
    if (c == "tap" && (!scenarioNumber(w[1], d) || !scenarioNumber(w[2], d))) return "tap needs X Y";
    if (c == "touch") {
        if (w[1] != "down" && w[1] != "move" && w[1] != "up") return "touch needs down, move or up";
        size_t want = w[1] == "up" ? 3 : 5;
        if (w.size() != want) return "touch " + w[1] + (w[1] == "up" ? " needs ID" : " needs ID X Y");
        if (!scenarioInteger(w[2], n) || n < 0) return "a touch id is a whole number from 0";
        for (size_t i = 3; i < w.size(); ++i)
            if (!scenarioNumber(w[i], d)) return "touch positions are numbers";
    }
    if (c == "mouse") {
        if (w[1] == "up") { if (w.size() != 2) return "mouse up takes nothing more"; }
        else if (w[1] == "down" || w[1] == "move") {
            if (w.size() != 4 || !scenarioNumber(w[2], d) || !scenarioNumber(w[3], d)) return "mouse " + w[1] + " needs X Y";
        } else return "mouse needs down, move or up";
    }
    if (c == "key" && w[2] != "down" && w[2] != "up") return "key needs NAME down or NAME up";
    if (c == "accel") for (size_t i = 1; i < 4; ++i) if (!scenarioNumber(w[i], d)) return "accel needs X Y Z";
    if (c == "teleport") {
        bool to = w.size() == 4 && w[2] == "to";
        bool xyz = w.size() == 5 && scenarioNumber(w[2], d) && scenarioNumber(w[3], d) && scenarioNumber(w[4], d);
        if (!to && !xyz) return "teleport needs TARGET X Y Z or TARGET to TARGET2";
    }
    if (c == "call" && w[1].find('.') == std::string::npos) return "call needs Type.Handler";
    if (c == "stick" && (!scenarioNumber(w[1], d) || !scenarioNumber(w[2], d))) return "stick needs X Y";
    if (c == "look") {
        if (!scenarioNumber(w[1], d) || !scenarioNumber(w[2], d)) return "look needs DX DY";
        if (w.size() == 4) return "look DX DY frames N needs both words";
        if (w.size() == 5 && (w[3] != "frames" || !scenarioInteger(w[4], n) || n < 1)) return "look DX DY frames N needs a whole N from 1";
    }
    if (c == "walkto" && w.size() != 2 && (w.size() != 4 || w[2] != "within" || !scenarioNumber(w[3], d) || d <= 0))
        return "walkto needs TARGET [within S]";
    if (c == "expect") return checkExpectation(w, 1);
    if (c == "until") {
        if (w.size() >= 4 && w[w.size() - 2] == "within" && (!scenarioNumber(w.back(), d) || d <= 0))
            return "until ... within needs seconds";
        return checkExpectation(w, 1);
    }
    return {};
}

bool setupCommand(const std::string& c) { return c == "start" || c == "store"; }



} // namespace

bool parseScenario(const std::string& text, std::vector<ScenarioLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        ScenarioLine line;
        line.number = number;
        std::string err;
        if (!split(raw, line.words, err)) { error = "line " + std::to_string(number) + ": " + err; return false; }
        if (line.words.empty()) continue;
        if (err = checkLine(line.words); !err.empty()) { error = "line " + std::to_string(number) + ": " + err; return false; }
        out.push_back(std::move(line));
    }
    return true;
}


ScenarioRunner::ScenarioRunner(Engine& engine, float dt, std::ostream& out) : engine_(engine), dt_(dt), out_(out) {}

const std::map<std::string, ScenarioRunner::Command>& ScenarioRunner::commands() {
    static const std::map<std::string, Command> table = {
        {"start", &ScenarioRunner::start}, {"store", &ScenarioRunner::preset},
        {"frames", &ScenarioRunner::runFrames}, {"seconds", &ScenarioRunner::runSeconds},
        {"until", &ScenarioRunner::until}, {"press", &ScenarioRunner::press}, {"tap", &ScenarioRunner::tap},
        {"touch", &ScenarioRunner::touch}, {"mouse", &ScenarioRunner::mouse}, {"key", &ScenarioRunner::key},
        {"accel", &ScenarioRunner::accel}, {"teleport", &ScenarioRunner::teleport}, {"call", &ScenarioRunner::call},
        {"dump", &ScenarioRunner::dump}, {"load", &ScenarioRunner::load}, {"screenshot", &ScenarioRunner::shoot},
        {"expect", &ScenarioRunner::expect}, {"stick", &ScenarioRunner::stickCommand},
        {"look", &ScenarioRunner::lookCommand}, {"walkto", &ScenarioRunner::walkCommand},
        {"flag", &ScenarioRunner::setFlag},
    };
    return table;
}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine_.frame(dt_);
        if (afterFrame) afterFrame();
    }
}

bool ScenarioRunner::openStart(std::string& failure) {
    started_ = true;
    std::string error;
    bool ok = startScene_.empty() ? engine_.openScene(0, error) : engine_.openScene(startScene_, error);
    if (!ok) failure = error;
    return ok;
}

ScenarioResult ScenarioRunner::run(const std::vector<ScenarioLine>& lines, std::string& failure) {
    for (const auto& line : lines) {
        const std::string& c = line.words[0];
        std::string where = "line " + std::to_string(line.number) + ": ";
        if (setupCommand(c) && started_) {
            failure = where + c + " is a setup command and comes before the first frame";
            return ScenarioResult::BadLine;
        }
        if (!setupCommand(c) && !started_ && !openStart(failure)) return ScenarioResult::LoadError;
        std::string why;
        badLine_ = false;
        if ((this->*commands().at(c))(line.words, why)) continue;
        failure = where + why;
        return badLine_ ? ScenarioResult::BadLine : ScenarioResult::Failed;
    }
    if (!started_ && !openStart(failure)) return ScenarioResult::LoadError;
    return ScenarioResult::Passed;
}

} // namespace gk
