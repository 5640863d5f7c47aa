#include "app/Scenario.h"

#include "app/Targets.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <ostream>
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
    {"screenshot", {1, 1}}, {"stick", {2, 2}}, {"look", {2, 4}}, {"walkto", {1, 3}}, {"load", {1, 1}},
};

// Expectation kinds and the words after the kind.
const std::map<std::string, Arity> kExpectations = {
    {"scene", {1, 1}}, {"active", {1, 1}}, {"inactive", {1, 1}}, {"gone", {1, 1}}, {"text", {2, 2}},
    {"store", {2, 2}}, {"storeint", {2, 2}}, {"flag", {2, 2}}, {"value", {3, 3}}, {"near", {5, 5}},
    {"facing", {4, 4}}, {"timescale", {1, 1}}, {"quality", {1, 1}}, {"log", {1, 1}}, {"nolog", {1, 1}}, {"event", {1, 2}},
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

bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

bool integer(const std::string& s, long long& out) {
    double d;
    if (!number(s, d) || d != std::floor(d)) return false;
    out = static_cast<long long>(d);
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
            if (!number(w[i], d)) return "expect near needs X Y Z R as numbers";
    }
    if (k == "facing") {
        for (size_t i = 2; i < 5; ++i)
            if (!number(w[i], d)) return "expect facing needs PITCH YAW R as numbers";
    }
    if (k == "value") {
        static const std::set<std::string> ops = {"=", "!=", "<", "<=", ">", ">=", "~"};
        if (w[1].size() < 2 || w[1][0] != '@' || w[1].find('.') == std::string::npos) return "expect value needs @Type.field";
        if (!ops.count(w[2])) return "unknown comparison \"" + w[2] + "\"";
    }
    if ((k == "timescale" || k == "quality") && !number(w[1], d)) return "expect " + k + " needs a number";
    if (k == "storeint" && !number(w[2], d)) return "expect storeint needs a number";
    if (k == "event" && w.size() == 3 && !number(w[2], d)) return "expect event COUNT must be a number";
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
        if (w[1] == "int" && !integer(w[3], n)) return "store int needs a whole number";
    }
    if (c == "frames" && (!integer(w[1], n) || n < 0)) return "frames needs a whole number";
    if (c == "seconds" && (!number(w[1], d) || d < 0)) return "seconds needs a number of seconds";
    if (c == "tap" && (!number(w[1], d) || !number(w[2], d))) return "tap needs X Y";
    if (c == "touch") {
        if (w[1] != "down" && w[1] != "move" && w[1] != "up") return "touch needs down, move or up";
        size_t want = w[1] == "up" ? 3 : 5;
        if (w.size() != want) return "touch " + w[1] + (w[1] == "up" ? " needs ID" : " needs ID X Y");
        if (!integer(w[2], n) || n < 0) return "a touch id is a whole number from 0";
        for (size_t i = 3; i < w.size(); ++i)
            if (!number(w[i], d)) return "touch positions are numbers";
    }
    if (c == "mouse") {
        if (w[1] == "up") { if (w.size() != 2) return "mouse up takes nothing more"; }
        else if (w[1] == "down" || w[1] == "move") {
            if (w.size() != 4 || !number(w[2], d) || !number(w[3], d)) return "mouse " + w[1] + " needs X Y";
        } else return "mouse needs down, move or up";
    }
    if (c == "key" && w[2] != "down" && w[2] != "up") return "key needs NAME down or NAME up";
    if (c == "accel") for (size_t i = 1; i < 4; ++i) if (!number(w[i], d)) return "accel needs X Y Z";
    if (c == "teleport") {
        bool to = w.size() == 4 && w[2] == "to";
        bool xyz = w.size() == 5 && number(w[2], d) && number(w[3], d) && number(w[4], d);
        if (!to && !xyz) return "teleport needs TARGET X Y Z or TARGET to TARGET2";
    }
    if (c == "call" && w[1].find('.') == std::string::npos) return "call needs Type.Handler";
    if (c == "stick" && (!number(w[1], d) || !number(w[2], d))) return "stick needs X Y";
    if (c == "look") {
        if (!number(w[1], d) || !number(w[2], d)) return "look needs DX DY";
        if (w.size() == 4) return "look DX DY frames N needs both words";
        if (w.size() == 5 && (w[3] != "frames" || !integer(w[4], n) || n < 1)) return "look DX DY frames N needs a whole N from 1";
    }
    if (c == "walkto" && w.size() != 2 && (w.size() != 4 || w[2] != "within" || !number(w[3], d) || d <= 0))
        return "walkto needs TARGET [within S]";
    if (c == "expect") return checkExpectation(w, 1);
    if (c == "until") {
        if (w.size() >= 4 && w[w.size() - 2] == "within" && (!number(w.back(), d) || d <= 0))
            return "until ... within needs seconds";
        return checkExpectation(w, 1);
    }
    return {};
}

bool setupCommand(const std::string& c) { return c == "start" || c == "store"; }

std::string show(const Value& v) { return v.type == Value::String ? "\"" + v.text + "\"" : v.json(); }

Value parseValue(const std::string& s) {
    if (s == "true") return Value::of(true);
    if (s == "false") return Value::of(false);
    double d;
    if (number(s, d)) return Value::of(d);
    if (!s.empty() && s[0] == '[') {
        try {
            auto j = nlohmann::json::parse(s);
            std::vector<Value> items;
            for (const auto& e : j) items.push_back(e.is_number() ? Value::of(e.get<double>()) : Value::of(e.dump()));
            return Value::list(std::move(items));
        } catch (const std::exception&) {
        }
    }
    return Value::of(s);
}

bool compare(const Value& a, const std::string& op, const Value& b) {
    if (a.type == Value::Number && b.type == Value::Number) {
        double x = a.number, y = b.number;
        if (op == "=") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        if (op == "~") return std::abs(x - y) <= 1e-4;
    }
    if (a.type == Value::Array && b.type == Value::Array && op == "~" && a.items.size() == b.items.size()) {
        for (size_t i = 0; i < a.items.size(); ++i)
            if (!compare(a.items[i], "~", b.items[i])) return false;
        return true;
    }
    bool equal = a.json() == b.json();
    if (op == "=" || op == "~") return equal;
    if (op == "!=") return !equal;
    return false;
}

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
        if (setupCommand(c) && started_) {
            failure = "line " + std::to_string(line.number) + ": " + c + " is a setup command and comes before the first frame";
            return ScenarioResult::BadLine;
        }
        if (!setupCommand(c) && !started_ && !openStart(failure)) return ScenarioResult::LoadError;
        ScenarioResult result = ScenarioResult::Failed;
        std::string why;
        if (!execute(line, why, result)) {
            failure = "line " + std::to_string(line.number) + ": " + why;
            return result;
        }
    }
    if (!started_ && !openStart(failure)) return ScenarioResult::LoadError;
    return ScenarioResult::Passed;
}

bool ScenarioRunner::execute(const ScenarioLine& line, std::string& failure, ScenarioResult& result) {
    const auto& w = line.words;
    const std::string& c = w[0];
    Input& input = engine_.input();
    auto num = [](const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); };
    if (c == "start") { startScene_ = w[1]; return true; }
    if (c == "store") {
        if (w[1] == "text") engine_.store().setText(w[2], w[3]);
        else engine_.store().setInt(w[2], std::strtoll(w[3].c_str(), nullptr, 10));
        engine_.store().flush();
        return true;
    }
    if (c == "frames") { frames(std::atoi(w[1].c_str())); return true; }
    if (c == "seconds") {
        frames(static_cast<int>(std::ceil(std::strtod(w[1].c_str(), nullptr) / dt_ - 1e-6)));
        return true;
    }
    if (c == "until") {
        std::vector<std::string> expectation(w.begin() + 1, w.end());
        double within = 30.0;
        if (expectation.size() >= 3 && expectation[expectation.size() - 2] == "within") {
            within = std::strtod(expectation.back().c_str(), nullptr);
            expectation.resize(expectation.size() - 2);
        }
        int limit = static_cast<int>(std::ceil(within / dt_));
        Outcome o = check(expectation, 0);
        for (int i = 0; i < limit && !o.holds; ++i) {
            frames(1);
            o = check(expectation, 0);
        }
        if (o.holds) return true;
        failure = "not within " + std::to_string(within) + " s: " + o.message;
        return false;
    }
    if (c == "press") { bool ok = true; press(line, failure, ok); return ok; }
    if (c == "tap") {
        vec2 p(num(w[1]), num(w[2]));
        input.touchDown(0, p);
        frames(1);
        input.touchUp(0);
        frames(1);
        return true;
    }
    if (c == "touch") {
        int id = std::atoi(w[2].c_str());
        if (w[1] == "down") input.touchDown(id, vec2(num(w[3]), num(w[4])));
        else if (w[1] == "move") input.touchMove(id, vec2(num(w[3]), num(w[4])));
        else input.touchUp(id);
        return true;
    }
    if (c == "mouse") {
        if (w[1] == "down") input.mouseDown(vec2(num(w[2]), num(w[3])));
        else if (w[1] == "move") input.mouseMove(vec2(num(w[2]), num(w[3])));
        else input.mouseUp();
        return true;
    }
    if (c == "key") { input.key(w[1], w[2] == "down"); return true; }
    if (c == "accel") { input.setAcceleration(vec3(num(w[1]), num(w[2]), num(w[3]))); return true; }
    if (c == "teleport") {
        Scene* scene = engine_.activeScene();
        TargetResult t = findTarget(*scene, w[1]);
        if (!t.object) { failure = "teleport: " + t.error; return false; }
        vec3 to;
        if (w[2] == "to") {
            TargetResult other = findTarget(*scene, w[3]);
            if (!other.object) { failure = "teleport: " + other.error; return false; }
            to = other.object->transform().position();
        } else {
            to = vec3(num(w[2]), num(w[3]), num(w[4]));
        }
        t.object->transform().setPosition(to);
        return true;
    }
    if (c == "call") { bool ok = true; call(line, failure, ok); return ok; }
    if (c == "dump") { dump(); return true; }
    if (c == "load") {
        if (engine_.buildIndexOf(w[1]) < 0) { failure = "load: no scene " + w[1] + " in the build list"; return false; }
        engine_.loadScene(w[1]);
        frames(1);
        return true;
    }
    if (c == "stick") return stick(vec2(num(w[1]), num(w[2])), failure);
    if (c == "look") return look(vec2(num(w[1]), num(w[2])), w.size() == 5 ? std::atoi(w[4].c_str()) : 1, failure);
    if (c == "walkto") return walkTo(w[1], w.size() == 4 ? std::strtod(w[3].c_str(), nullptr) : 60.0, failure);
    if (c == "screenshot") {
        if (!screenshot) { failure = "screenshot needs a window (--window)"; result = ScenarioResult::BadLine; return false; }
        std::string error;
        if (!screenshot(w[1], error)) { failure = "screenshot: " + error; return false; }
        return true;
    }
    if (c == "expect") {
        Outcome o = check(w, 1);
        if (!o.holds) failure = o.message;
        return o.holds;
    }
    failure = "unknown command " + c;
    result = ScenarioResult::BadLine;
    return false;
}

void ScenarioRunner::press(const ScenarioLine& line, std::string& failure, bool& ok) {
    Scene* scene = engine_.activeScene();
    TargetResult t = findTarget(*scene, line.words[1]);
    if (!t.object) { failure = "press: " + t.error; ok = false; return; }
    auto* rect = t.object->getComponent<RectTransform>();
    if (!rect || !t.object->activeInHierarchy()) {
        failure = "press " + line.words[1] + ": not an on-screen control that is shown";
        ok = false;
        return;
    }
    vec2 centre = rect->screenRect().center();
    SceneObject* receiver = engine_.events().pressTargetAt(centre);
    if (receiver != t.object) {
        Graphic* top = engine_.events().raycast(centre);
        std::string what = top ? "\"" + top->object().path() + "\" lies on top" : "nothing there takes presses";
        failure = "press " + line.words[1] + ": " + what;
        ok = false;
        return;
    }
    Input& input = engine_.input();
    input.mouseMove(centre);
    input.mouseDown(centre);
    frames(1);
    input.mouseUp();
    frames(1);
}

void ScenarioRunner::call(const ScenarioLine& line, std::string& failure, bool& ok) {
    const std::string& name = line.words[1];
    auto dot = name.find('.');
    std::string type = name.substr(0, dot), handler = name.substr(dot + 1);
    std::string error;
    Component* c = findComponent(*engine_.activeScene(), type, error);
    if (!c) { failure = "call: " + error; ok = false; return; }
    const HandlerInfo* h = c->type().handler(handler);
    if (!h) { failure = "call: " + type + " has no handler " + handler; ok = false; return; }
    Value arg;
    if (line.words.size() > 2) arg = h->arg == ArgKind::Text ? Value::of(line.words[2]) : parseValue(line.words[2]);
    if (h->arg != ArgKind::None && h->arg != ArgKind::Text && arg.type != Value::Number) {
        failure = "call: " + name + " needs a number";
        ok = false;
        return;
    }
    engine_.call(*c, h->name.c_str(), [&] { h->invoke(*c, arg); });
}

ScenarioRunner::Outcome ScenarioRunner::check(const std::vector<std::string>& w, size_t first) {
    Scene* scene = engine_.activeScene();
    const std::string& k = w[first];
    auto arg = [&](size_t i) -> const std::string& { return w[first + i]; };
    auto fail = [](std::string m) { return Outcome{false, std::move(m)}; };
    auto target = [&](const std::string& name, TargetResult& t) {
        t = findTarget(*scene, name);
        return t.object != nullptr;
    };
    if (k == "scene") {
        if (scene->name() == arg(1)) return {true, {}};
        return fail("expected scene " + arg(1) + ", found " + scene->name());
    }
    if (k == "active" || k == "inactive" || k == "gone") {
        TargetResult t;
        if (!target(arg(1), t)) {
            if (k == "gone" && t.missing) return {true, {}};
            return fail("expected " + arg(1) + " " + k + ": " + t.error);
        }
        std::string state = t.object->activeInHierarchy() ? "active" : "inactive";
        if (k == state) return {true, {}};
        return fail("expected " + arg(1) + " " + k + ", found " + state);
    }
    if (k == "text") {
        TargetResult t;
        if (!target(arg(1), t)) return fail("expected text of " + arg(1) + ": " + t.error);
        Text* text = t.object->getComponent<Text>();
        if (!text) text = t.object->getComponentInChildren<Text>(true);
        if (!text) return fail(arg(1) + " shows no text");
        if (text->text == arg(2)) return {true, {}};
        return fail("expected text \"" + arg(2) + "\" on " + arg(1) + ", found \"" + text->text + "\"");
    }
    if (k == "store") {
        SettingsStore& s = engine_.store();
        bool has = s.has(arg(1));
        if (arg(2) == "absent") {
            if (!has) return {true, {}};
            return fail("expected store " + arg(1) + " absent, found " + show(Convert<std::string>::to(s.getText(arg(1)))));
        }
        auto it = s.values().find(arg(1));
        std::string found = !has ? "absent" : it->second.isInt ? "integer " + std::to_string(it->second.integer) : "\"" + it->second.text + "\"";
        if (has && !it->second.isInt && it->second.text == arg(2)) return {true, {}};
        return fail("expected store " + arg(1) + " \"" + arg(2) + "\", found " + found);
    }
    if (k == "storeint") {
        long long want = std::strtoll(arg(2).c_str(), nullptr, 10);
        long long found = engine_.store().getInt(arg(1));
        if (found == want) return {true, {}};
        return fail("expected storeint " + arg(1) + " " + arg(2) + ", found " + std::to_string(found));
    }
    if (k == "flag") {
        const SharedFlagInfo* f = Registry::get().shared(arg(1));
        if (!f) return fail("no shared flag " + arg(1));
        Value found = f->get();
        if (compare(found, "=", parseValue(arg(2)))) return {true, {}};
        return fail("expected flag " + arg(1) + " " + arg(2) + ", found " + show(found));
    }
    if (k == "value") {
        Value found;
        std::string error;
        if (!readField(*scene, arg(1).substr(1), found, error)) return fail(error);
        Value want = parseValue(arg(3));
        if (found.type == Value::String) want = Value::of(arg(3));
        if (compare(found, arg(2), want)) return {true, {}};
        return fail("expected " + arg(1) + " " + arg(2) + " " + arg(3) + ", found " + show(found));
    }
    if (k == "near") {
        TargetResult t;
        if (!target(arg(1), t)) return fail("expected " + arg(1) + " near: " + t.error);
        vec3 want(std::stof(arg(2)), std::stof(arg(3)), std::stof(arg(4)));
        float r = std::stof(arg(5));
        vec3 p = t.object->transform().position();
        if (glm::length(p - want) <= r) return {true, {}};
        std::ostringstream m;
        m << "expected " << arg(1) << " within " << r << " of (" << want.x << ", " << want.y << ", " << want.z
          << "), found (" << p.x << ", " << p.y << ", " << p.z << ")";
        return fail(m.str());
    }
    if (k == "facing") {
        TargetResult t;
        if (!target(arg(1), t)) return fail("expected " + arg(1) + " facing: " + t.error);
        vec3 e = t.object->transform().eulerAngles();
        auto off = [](float a, float b) { float d = std::fmod(std::abs(a - b), 360.0f); return std::min(d, 360.0f - d); };
        float pitch = std::stof(arg(2)), yaw = std::stof(arg(3)), r = std::stof(arg(4));
        if (off(e.x, pitch) <= r && off(e.y, yaw) <= r) return {true, {}};
        std::ostringstream m;
        m << "expected " << arg(1) << " facing pitch " << pitch << " yaw " << yaw << " within " << r
          << ", found pitch " << (e.x > 180 ? e.x - 360 : e.x) << " yaw " << (e.y > 180 ? e.y - 360 : e.y);
        return fail(m.str());
    }
    if (k == "timescale") {
        float want = std::stof(arg(1));
        if (std::abs(engine_.time().timeScale - want) <= 1e-6f) return {true, {}};
        return fail("expected time scale " + arg(1) + ", found " + std::to_string(engine_.time().timeScale));
    }
    if (k == "quality") {
        if (engine_.qualityLevel() == std::atoi(arg(1).c_str())) return {true, {}};
        return fail("expected quality " + arg(1) + ", found " + std::to_string(engine_.qualityLevel()));
    }
    if (k == "log" || k == "nolog") {
        bool has = engine_.log().contains(arg(1));
        if (has == (k == "log")) return {true, {}};
        return fail(k == "log" ? "expected a log line containing \"" + arg(1) + "\", found none"
                               : "expected no log line containing \"" + arg(1) + "\", found one");
    }
    if (k == "event") {
        int count = engine_.analytics().count(arg(1));
        bool counted = w.size() - first == 3;
        int want = counted ? std::atoi(arg(2).c_str()) : 1;
        if (counted ? count == want : count >= 1) return {true, {}};
        return fail("expected event " + arg(1) + (counted ? " " + arg(2) + " times" : "") + ", found " +
                    std::to_string(count));
    }
    return fail("unknown expectation " + k);
}

void ScenarioRunner::dump() {
    using json = nlohmann::json;
    Scene* scene = engine_.activeScene();
    json j;
    j["scene"] = scene ? scene->name() : "";
    j["frame"] = engine_.time().frameCount;
    j["clock"] = engine_.time().time;
    j["timescale"] = engine_.time().timeScale;
    json objects = json::array();
    if (scene)
        for (const auto& o : scene->objects())
            if (o->activeInHierarchy()) objects.push_back(o->id().empty() ? o->path() : o->id());
    j["active"] = objects;
    json store = json::object();
    for (const auto& [key, v] : engine_.store().values()) store[key] = v.isInt ? json(v.integer) : json(v.text);
    j["store"] = store;
    json flags = json::object();
    for (const auto& [name, f] : Registry::get().sharedFlags()) flags[name] = json::parse(f.get().json());
    j["flags"] = flags;
    j["events"] = engine_.analytics().events();
    out_ << j.dump(2) << "\n";
}

} // namespace gk
