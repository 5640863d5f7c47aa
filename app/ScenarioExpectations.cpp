// The scenario expectations, one small function each. Each gets its words from its kind on
// ("scene", "Menu") and says what it expected and what it found.

#include "app/Scenario.h"
#include "app/ScenarioWords.h"
#include "app/Targets.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <sstream>

namespace gk {

namespace {

// Degrees between two angles, the short way round.
float angleOff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

float signedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }

} // namespace

const std::map<std::string, ScenarioRunner::Expectation>& ScenarioRunner::expectations() {
    static const std::map<std::string, Expectation> table = {
        {"scene", &ScenarioRunner::expectScene}, {"active", &ScenarioRunner::expectState},
        {"inactive", &ScenarioRunner::expectState}, {"gone", &ScenarioRunner::expectState},
        {"text", &ScenarioRunner::expectText}, {"store", &ScenarioRunner::expectStore},
        {"storeint", &ScenarioRunner::expectStoreInt}, {"flag", &ScenarioRunner::expectFlag},
        {"value", &ScenarioRunner::expectValue}, {"near", &ScenarioRunner::expectNear},
        {"facing", &ScenarioRunner::expectFacing}, {"timescale", &ScenarioRunner::expectTimeScale},
        {"quality", &ScenarioRunner::expectQuality}, {"log", &ScenarioRunner::expectLog},
        {"nolog", &ScenarioRunner::expectLog}, {"event", &ScenarioRunner::expectEvent},
        {"played", &ScenarioRunner::expectPlayed},
    };
    return table;
}

ScenarioRunner::Outcome ScenarioRunner::check(const Words& expectation) {
    return (this->*expectations().at(expectation[0]))(expectation);
}

ScenarioRunner::Outcome ScenarioRunner::expectScene(const Words& w) {
    const std::string& found = engine_.activeScene()->name();
    if (found == w[1]) return {true, {}};
    return {false, "expected scene " + w[1] + ", found " + found};
}

ScenarioRunner::Outcome ScenarioRunner::expectState(const Words& w) {
    TargetResult t = findTarget(*engine_.activeScene(), w[1]);
    if (!t.object) {
        if (w[0] == "gone" && t.missing) return {true, {}};
        return {false, "expected " + w[1] + " " + w[0] + ": " + t.error};
    }
    std::string state = t.object->activeInHierarchy() ? "active" : "inactive";
    if (w[0] == state) return {true, {}};
    return {false, "expected " + w[1] + " " + w[0] + ", found " + state};
}

ScenarioRunner::Outcome ScenarioRunner::expectText(const Words& w) {
    TargetResult t = findTarget(*engine_.activeScene(), w[1]);
    if (!t.object) return {false, "expected text of " + w[1] + ": " + t.error};
    Text* text = t.object->getComponent<Text>();
    if (!text) text = t.object->getComponentInChildren<Text>(true);
    if (!text) return {false, w[1] + " shows no text"};
    if (text->text == w[2]) return {true, {}};
    return {false, "expected text \"" + w[2] + "\" on " + w[1] + ", found \"" + text->text + "\""};
}

ScenarioRunner::Outcome ScenarioRunner::expectStore(const Words& w) {
    const StoreMap& values = engine_.store().values();
    auto it = values.find(w[1]);
    bool has = it != values.end();
    if (w[2] == "absent" && !has) return {true, {}};
    if (w[2] != "absent" && has && !it->second.isInt && it->second.text == w[2]) return {true, {}};
    std::string found = !has ? "absent" : it->second.isInt ? "integer " + std::to_string(it->second.integer)
                                                           : "\"" + it->second.text + "\"";
    std::string want = w[2] == "absent" ? "absent" : "\"" + w[2] + "\"";
    return {false, "expected store " + w[1] + " " + want + ", found " + found};
}

ScenarioRunner::Outcome ScenarioRunner::expectStoreInt(const Words& w) {
    long long found = engine_.store().getInt(w[1]);
    if (found == std::strtoll(w[2].c_str(), nullptr, 10)) return {true, {}};
    return {false, "expected storeint " + w[1] + " " + w[2] + ", found " + std::to_string(found)};
}

ScenarioRunner::Outcome ScenarioRunner::expectFlag(const Words& w) {
    const SharedFlagInfo* f = Registry::get().shared(w[1]);
    if (!f) return {false, "no shared flag " + w[1]};
    Value found = f->get();
    if (compareValues(found, "=", scenarioValue(w[2]))) return {true, {}};
    return {false, "expected flag " + w[1] + " " + w[2] + ", found " + shown(found)};
}

ScenarioRunner::Outcome ScenarioRunner::expectValue(const Words& w) {
    Value found;
    std::string error;
    auto at = w[1].find('@');
    std::string field = w[1].substr(at + 1);
    Scene& scene = *engine_.activeScene();
    bool read = at == 0 ? readField(scene, field, found, error) : readField(scene, w[1].substr(0, at), field, found, error);
    if (!read) return {false, error};
    // A text field compares with the word as written, whatever it looks like.
    Value want = found.type == Value::String ? Value::of(w[3]) : scenarioValue(w[3]);
    if (compareValues(found, w[2], want)) return {true, {}};
    return {false, "expected " + w[1] + " " + w[2] + " " + w[3] + ", found " + shown(found)};
}

ScenarioRunner::Outcome ScenarioRunner::expectNear(const Words& w) {
    TargetResult t = findTarget(*engine_.activeScene(), w[1]);
    if (!t.object) return {false, "expected " + w[1] + " near: " + t.error};
    vec3 want(scenarioFloat(w[2]), scenarioFloat(w[3]), scenarioFloat(w[4]));
    float r = scenarioFloat(w[5]);
    vec3 p = t.object->transform().position();
    if (glm::length(p - want) <= r) return {true, {}};
    std::ostringstream m;
    m << "expected " << w[1] << " within " << r << " of (" << want.x << ", " << want.y << ", " << want.z
      << "), found (" << p.x << ", " << p.y << ", " << p.z << ")";
    return {false, m.str()};
}

ScenarioRunner::Outcome ScenarioRunner::expectFacing(const Words& w) {
    TargetResult t = findTarget(*engine_.activeScene(), w[1]);
    if (!t.object) return {false, "expected " + w[1] + " facing: " + t.error};
    vec3 e = t.object->transform().eulerAngles();
    float pitch = scenarioFloat(w[2]), yaw = scenarioFloat(w[3]), r = scenarioFloat(w[4]);
    if (angleOff(e.x, pitch) <= r && angleOff(e.y, yaw) <= r) return {true, {}};
    std::ostringstream m;
    m << "expected " << w[1] << " facing pitch " << pitch << " yaw " << yaw << " within " << r << ", found pitch "
      << signedAngle(e.x) << " yaw " << signedAngle(e.y);
    return {false, m.str()};
}

ScenarioRunner::Outcome ScenarioRunner::expectTimeScale(const Words& w) {
    float found = engine_.time().timeScale;
    if (std::abs(found - scenarioFloat(w[1])) <= 1e-6f) return {true, {}};
    return {false, "expected time scale " + w[1] + ", found " + std::to_string(found)};
}

ScenarioRunner::Outcome ScenarioRunner::expectQuality(const Words& w) {
    if (engine_.qualityLevel() == std::atoi(w[1].c_str())) return {true, {}};
    return {false, "expected quality " + w[1] + ", found " + std::to_string(engine_.qualityLevel())};
}

ScenarioRunner::Outcome ScenarioRunner::expectLog(const Words& w) {
    bool wanted = w[0] == "log";
    if (engine_.log().contains(w[1]) == wanted) return {true, {}};
    return {false, wanted ? "expected a log line containing \"" + w[1] + "\", found none"
                          : "expected no log line containing \"" + w[1] + "\", found one"};
}

ScenarioRunner::Outcome ScenarioRunner::expectEvent(const Words& w) {
    int count = engine_.analytics().count(w[1]);
    bool counted = w.size() == 3;
    if (counted ? count == std::atoi(w[2].c_str()) : count >= 1) return {true, {}};
    return {false, "expected event " + w[1] + (counted ? " " + w[2] + " times" : "") + ", found " +
                       std::to_string(count)};
}

ScenarioRunner::Outcome ScenarioRunner::expectPlayed(const Words& w) {
    int count = engine_.audio().plays(w[1]);
    bool counted = w.size() == 3;
    if (counted ? count == std::atoi(w[2].c_str()) : count >= 1) return {true, {}};
    return {false, "expected sound " + w[1] + " played" + (counted ? " " + w[2] + " times" : "") + ", found " +
                       std::to_string(count)};
}

} // namespace gk
