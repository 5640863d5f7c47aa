// The scenario commands, one small function each, in the order docs/scenarios.md lists them.
// Their words were checked when the script was read.

#include "app/Scenario.h"
#include "app/ScenarioWords.h"
#include "app/Targets.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

namespace gk {

namespace {

vec2 point(const std::vector<std::string>& w, size_t at) { return vec2(scenarioFloat(w[at]), scenarioFloat(w[at + 1])); }

} // namespace

bool ScenarioRunner::start(const Words& w, std::string&) {
    startScene_ = w[1];
    return true;
}

bool ScenarioRunner::preset(const Words& w, std::string&) {
    if (w[1] == "text") engine_.store().setText(w[2], w[3]);
    else engine_.store().setInt(w[2], std::strtoll(w[3].c_str(), nullptr, 10));
    engine_.store().flush();
    return true;
}

bool ScenarioRunner::runFrames(const Words& w, std::string&) {
    frames(std::atoi(w[1].c_str()));
    return true;
}

bool ScenarioRunner::runSeconds(const Words& w, std::string&) {
    frames(static_cast<int>(std::ceil(std::strtod(w[1].c_str(), nullptr) / dt_ - 1e-6)));
    return true;
}

bool ScenarioRunner::until(const Words& w, std::string& failure) {
    Words expectation(w.begin() + 1, w.end());
    double within = 30.0;
    if (expectation.size() >= 3 && expectation[expectation.size() - 2] == "within") {
        within = std::strtod(expectation.back().c_str(), nullptr);
        expectation.resize(expectation.size() - 2);
    }
    int limit = static_cast<int>(std::ceil(within / dt_));
    Outcome o = check(expectation);
    for (int i = 0; i < limit && !o.holds; ++i) {
        frames(1);
        o = check(expectation);
    }
    if (!o.holds) failure = "not within " + std::to_string(within) + " s: " + o.message;
    return o.holds;
}

bool ScenarioRunner::press(const Words& w, std::string& failure) {
    TargetResult t = findTarget(*engine_.activeScene(), w[1]);
    if (!t.object) { failure = "press: " + t.error; return false; }
    auto* rect = t.object->getComponent<RectTransform>();
    if (!rect || !t.object->activeInHierarchy()) {
        failure = "press " + w[1] + ": not an on-screen control that is shown";
        return false;
    }
    vec2 centre = rect->screenRect().center();
    if (engine_.events().pressTargetAt(centre) != t.object) {
        Graphic* top = engine_.events().raycast(centre);
        failure = "press " + w[1] + ": " + (top ? "\"" + top->object().path() + "\" lies on top" : "nothing there takes presses");
        return false;
    }
    Input& input = engine_.input();
    input.mouseMove(centre);
    input.mouseDown(centre);
    frames(1);
    input.mouseUp();
    frames(1);
    return true;
}

bool ScenarioRunner::tap(const Words& w, std::string&) {
    engine_.input().touchDown(0, point(w, 1));
    frames(1);
    engine_.input().touchUp(0);
    frames(1);
    return true;
}

bool ScenarioRunner::touch(const Words& w, std::string&) {
    int id = std::atoi(w[2].c_str());
    if (w[1] == "down") engine_.input().touchDown(id, point(w, 3));
    else if (w[1] == "move") engine_.input().touchMove(id, point(w, 3));
    else engine_.input().touchUp(id);
    return true;
}

bool ScenarioRunner::mouse(const Words& w, std::string&) {
    if (w[1] == "down") engine_.input().mouseDown(point(w, 2));
    else if (w[1] == "move") engine_.input().mouseMove(point(w, 2));
    else engine_.input().mouseUp();
    return true;
}

bool ScenarioRunner::key(const Words& w, std::string&) {
    engine_.input().key(w[1], w[2] == "down");
    return true;
}

bool ScenarioRunner::accel(const Words& w, std::string&) {
    engine_.input().setAcceleration(vec3(point(w, 1), scenarioFloat(w[3])));
    return true;
}

bool ScenarioRunner::teleport(const Words& w, std::string& failure) {
    Scene& scene = *engine_.activeScene();
    TargetResult t = findTarget(scene, w[1]);
    if (!t.object) { failure = "teleport: " + t.error; return false; }
    if (w[2] != "to") {
        t.object->transform().setPosition(vec3(point(w, 2), scenarioFloat(w[4])));
        return true;
    }
    TargetResult other = findTarget(scene, w[3]);
    if (!other.object) { failure = "teleport: " + other.error; return false; }
    t.object->transform().setPosition(other.object->transform().position());
    return true;
}

bool ScenarioRunner::call(const Words& w, std::string& failure) {
    auto dot = w[1].find('.');
    std::string type = w[1].substr(0, dot), handler = w[1].substr(dot + 1);
    std::string error;
    Component* c = findComponent(*engine_.activeScene(), type, error);
    if (!c) { failure = "call: " + error; return false; }
    const HandlerInfo* h = c->type().handler(handler);
    if (!h) { failure = "call: " + type + " has no handler " + handler; return false; }
    Value arg;
    if (w.size() > 2) arg = h->arg == ArgKind::Text ? Value::of(w[2]) : scenarioValue(w[2]);
    if (h->arg != ArgKind::None && h->arg != ArgKind::Text && arg.type != Value::Number) {
        failure = "call: " + w[1] + " needs a number";
        return false;
    }
    engine_.call(*c, h->name.c_str(), [&] { h->invoke(*c, arg); });
    return true;
}

// A setup aid: sets a shared flag as the component that owns it would (a typed code, a taken key).
bool ScenarioRunner::setFlag(const Words& w, std::string& failure) {
    const SharedFlagInfo* f = Registry::get().shared(w[1]);
    if (!f) { failure = "flag: no shared flag " + w[1]; return false; }
    std::string error = f->set(scenarioValue(w[2]));
    if (!error.empty()) failure = "flag " + w[1] + ": " + error;
    return error.empty();
}

bool ScenarioRunner::dump(const Words&, std::string&) {
    using json = nlohmann::json;
    Scene* scene = engine_.activeScene();
    json j;
    j["scene"] = scene ? scene->name() : "";
    j["frame"] = engine_.time().frameCount;
    j["clock"] = engine_.time().time;
    j["timescale"] = engine_.time().timeScale;
    json objects = json::array();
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
    return true;
}

bool ScenarioRunner::load(const Words& w, std::string& failure) {
    if (engine_.buildIndexOf(w[1]) < 0) { failure = "load: no scene " + w[1] + " in the build list"; return false; }
    engine_.loadScene(w[1]);
    frames(1);
    return true;
}

bool ScenarioRunner::shoot(const Words& w, std::string& failure) {
    if (!screenshot) {
        failure = "screenshot needs a window (--window)";
        badLine_ = true;
        return false;
    }
    std::string error;
    if (screenshot(w[1], error)) return true;
    failure = "screenshot: " + error;
    return false;
}

bool ScenarioRunner::expect(const Words& w, std::string& failure) {
    Outcome o = check(Words(w.begin() + 1, w.end()));
    if (!o.holds) failure = o.message;
    return o.holds;
}

bool ScenarioRunner::stickCommand(const Words& w, std::string& failure) { return stick(point(w, 1), failure); }

bool ScenarioRunner::lookCommand(const Words& w, std::string& failure) {
    return look(point(w, 1), w.size() == 5 ? std::atoi(w[4].c_str()) : 1, failure);
}

bool ScenarioRunner::walkCommand(const Words& w, std::string& failure) {
    return walkTo(w[1], w.size() == 4 ? std::strtod(w[3].c_str(), nullptr) : 60.0, failure);
}

} // namespace gk
