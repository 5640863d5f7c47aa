// The scenario expectations, one table entry each, in the order docs/scenarios.md lists them.
// Each gets its words from its kind on ("scene", "Menu") and says what it expected and what it
// found. An expectation is added as a command is (see ScenarioCommands.cpp): one entry here and
// a row with an example in docs/scenarios.md.

#include "app/ScenarioTable.h"
#include "app/ScenarioWords.h"
#include "app/Targets.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Panel.h"
#include "engine/PhysicsWorld.h"
#include "engine/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <cmath>
#include <set>
#include <sstream>

namespace gk {

namespace {

// The screens `expect layout everywhere` lays the interface out on: phones and windows from the
// smallest the game supports, 640 x 360, in both orientations, at 16:9, 4:3, 19.5:9 and 21:9.
const vec2 kLayoutScreens[] = {
    {1280, 720}, {1920, 1080}, {640, 360}, {960, 720}, {640, 480},  {1560, 720},
    {1680, 720}, {720, 1280},  {405, 720}, {360, 640}, {720, 1560},
};

} // namespace

namespace {

// Degrees between two angles, the short way round.
float angleOff(float a, float b) {
    // For 350 and 10 the difference is 340, and the smaller of 340 and 20 is 20. fmod first
    // removes full turns, so -10 and 350, which are 360 apart, come out as 0.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Turns an angle from 0 to 360 into the signed form: 350 becomes -10, while 180 stays 180. Used
// for messages, so that what was found reads like a pitch a script would write.
float signedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }

// Tests the words from `from` up to but not including `to`, and relies on the caller that they
// exist. The table's word counts give that here, as the ranges below lie within each entry's least
// count.
bool numbers(const Words& w, size_t from, size_t to) {
    double d;
    for (size_t i = from; i < to; ++i)
        if (!scenarioNumber(w[i], d)) return false;
    return true;
}

// What solid stands between the camera and the object's origin, or null: a line from the origin
// (a centimetre towards the camera, off the surface it may rest on) to the camera, whose first
// hit is neither the object nor the body the camera rides on.
const SceneObject* inTheWay(ScenarioPlay& play, const SceneObject& target, const Camera& camera) {
    vec3 eye = camera.object().transform().position();
    vec3 from = target.transform().position();
    vec3 toward = eye - from;
    // With the eye within 2 cm of the origin there is no room for anything between them. Returning
    // here also keeps normalize() away from a vector of length zero.
    if (glm::length(toward) < 0.02f) return nullptr;
    from += glm::normalize(toward) * 0.01f;
    Hit hit;
    // A free line, or a hit that carries no collider, counts as nothing in the way.
    if (!play.engine.physics().linecast(from, eye, hit) || !hit.collider) return nullptr;
    const SceneObject& struck = hit.collider->object();
    // Walks up from the camera through its parents, so a hit on the body that carries the camera
    // does not count. The line runs towards the eye, so that body comes last and a wall before it
    // is still the first hit.
    for (const SceneObject* p = &camera.object(); p; p = p->parent())
        if (p == &struck) return nullptr;
    // Walks up from the struck object, so a collider on a child of the target counts as the target
    // itself. A collider on the target's parent does not, and is reported as being in the way.
    for (const SceneObject* p = &struck; p; p = p->parent())
        if (p == &target) return nullptr;
    return &struck;
}

// active, inactive and gone: the object's state in the hierarchy.
Outcome objectState(ScenarioPlay& play, const Words& w) {
    // One function serves three table entries; w[0] tells which of them was asked.
    TargetResult t = findTarget(play.scene(), w[1]);
    if (!t.object) {
        // `missing` tells an object that does not exist from other reasons for finding none.
        // "gone" accepts the first alone, so another search error is not taken for proof that the
        // object has gone.
        if (w[0] == "gone" && t.missing) return {true, {}};
        return {false, "expected " + w[1] + " " + w[0] + ": " + t.error};
    }
    std::string state = t.object->activeInHierarchy() ? "active" : "inactive";
    // With "gone" this cannot match, as `state` is one of the two other words. An object that is
    // there but inactive therefore fails "gone" with "found inactive".
    if (w[0] == state) return {true, {}};
    return {false, "expected " + w[1] + " " + w[0] + ", found " + state};
}

Outcome textDrawn(ScenarioPlay& play, const Words& w) {
    TargetResult t = findTarget(play.scene(), w[1]);
    if (!t.object) return {false, "expected " + w[1] + " " + w[0] + ": " + t.error};
    // The object's own Text is preferred and its children are searched after that, so a test may
    // name a button and mean its label.
    Text* text = t.object->getComponent<Text>();
    if (!text) text = t.object->getComponentInChildren<Text>(true);
    // An object without a text fails both "drawn" and "undrawn", so a wrong target cannot pass as
    // undrawn.
    if (!text) return {false, w[1] + " shows no text"};
    // Two things must hold: the text itself is active and enabled, and no panel hides it.
    bool drawn = text->isActiveAndEnabled() && !hiddenUnderPanel(text->object());
    // The comparison covers both kinds: a drawn text satisfies "drawn", a text that is not drawn
    // satisfies "undrawn".
    if (drawn == (w[0] == "drawn")) return {true, {}};
    return {false, "expected " + w[1] + " " + w[0] + ", found " + (drawn ? "drawn" : "undrawn")};
}

// log and nolog: some log line so far contains the text, or none does.
Outcome logged(ScenarioPlay& play, const Words& w) {
    bool wanted = w[0] == "log";
    // The search gives true or false, and comparing it with `wanted` turns the same answer into a
    // pass for "log" or for "nolog".
    if (play.engine.log().contains(w[1]) == wanted) return {true, {}};
    return {false, wanted ? "expected a log line containing \"" + w[1] + "\", found none"
                          : "expected no log line containing \"" + w[1] + "\", found one"};
}

// event and played: a count of at least one, or exactly COUNT.
std::string countWord(const Words& w) {
    long long n;
    // Three words mean that a COUNT was given. Zero is allowed: "event NAME 0" says that the event
    // has not happened so far.
    bool bad = w.size() == 3 && !scenarioWhole(w[2], 0, INT_MAX, n);
    return bad ? "expect " + w[0] + " COUNT must be a whole number from 0" : "";
}

// With a count found of 3, "event NAME" holds, "event NAME 3" holds and "event NAME 2" does not,
// since a given COUNT is exact and not a minimum.
bool countHolds(const Words& w, int count) { return w.size() == 3 ? count == scenarioWholeOf(w[2]) : count >= 1; }

// In these functions w[0] is the kind and the arguments begin at w[1]. "until" tests an entry
// again after each frame, so an entry must leave the game as it found it and run no frames of its
// own.
const ScenarioExpectation kExpectations[] = {
    {"scene", 1, 1, nullptr,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         const std::string& found = play.scene().name();
         if (found == w[1]) return {true, {}};
         return {false, "expected scene " + w[1] + ", found " + found};
     }},

    {"active", 1, 1, nullptr, objectState},
    {"inactive", 1, 1, nullptr, objectState},
    {"gone", 1, 1, nullptr, objectState},

    // drawn and undrawn: what a player sees of an object's text: shown and its text drawn (a text
    // of the play screen is not drawn over an open panel).
    {"drawn", 1, 1, nullptr, textDrawn},
    {"undrawn", 1, 1, nullptr, textDrawn},

    {"text", 2, 2, nullptr,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // A missing target is a failure with the reason from the search, and the same holds for
         // the other entries that name an object, except "gone".
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) return {false, "expected text of " + w[1] + ": " + t.error};
         Text* text = t.object->getComponent<Text>();
         if (!text) text = t.object->getComponentInChildren<Text>(true);
         if (!text) return {false, w[1] + " shows no text"};
         // Compares the whole string exactly. Whether a player can see the text plays no part
         // here; that is what "drawn" is for.
         if (text->text == w[2]) return {true, {}};
         return {false, "expected text \"" + w[2] + "\" on " + w[1] + ", found \"" + text->text + "\""};
     }},

    {"store", 2, 2, nullptr,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // Looks the key up in the map, so the test can tell a missing key from one with an empty
         // text and does not add an entry by asking.
         const StoreMap& values = play.engine.store().values();
         auto it = values.find(w[1]);
         bool has = it != values.end();
         // The word "absent" is reserved and asks for a key that does not exist. A key whose
         // stored text is itself "absent" is therefore not matched by it.
         if (w[2] == "absent" && !has) return {true, {}};
         // An integer entry does not pass here even when its digits look the same: an integer 3
         // fails "store KEY 3" and is a case for "storeint".
         if (w[2] != "absent" && has && !it->second.isInt && it->second.text == w[2]) return {true, {}};
         // The message keeps the two types apart, as in integer 3 against "3", because the type is
         // often the whole difference.
         std::string found = !has               ? "absent"
                             : it->second.isInt ? "integer " + std::to_string(it->second.integer)
                                                : "\"" + it->second.text + "\"";
         std::string want = w[2] == "absent" ? "absent" : "\"" + w[2] + "\"";
         return {false, "expected store " + w[1] + " " + want + ", found " + found};
     }},

    {"storeint", 2, 2,
     [](const Words& w) -> std::string {
         long long n;
         return scenarioInteger(w[2], n) ? "" : "expect storeint needs a whole number of 64 bits";
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // Compared as numbers in 64 bits, which the check has made sure the expected word fits.
         long long found = play.engine.store().getInt(w[1]);
         if (found == scenarioWholeOf(w[2])) return {true, {}};
         return {false, "expected storeint " + w[1] + " " + w[2] + ", found " + std::to_string(found)};
     }},

    {"flag", 2, 2,
     [](const Words& w) -> std::string {
         return w[1].find('.') != std::string::npos ? "" : "expect flag needs Type.name";
     },
     [](ScenarioPlay&, const Words& w) -> Outcome {
         // An unknown flag fails the test, whatever value was expected of it.
         const SharedFlagInfo* f = Registry::get().shared(w[1]);
         if (!f) return {false, "no shared flag " + w[1]};
         Value found = f->get();
         // The expected word is read as a value first, so the two are compared as values and not
         // as spellings.
         if (compareValues(found, "=", scenarioValue(w[2]))) return {true, {}};
         return {false, "expected flag " + w[1] + " " + w[2] + ", found " + shown(found)};
     }},

    {"value", 3, 3,
     [](const Words& w) -> std::string {
         static const std::set<std::string> ops = {"=", "!=", "<", "<=", ">", ">=", "~"};
         auto at = w[1].find('@');
         if (at == std::string::npos || w[1].find('.', at) == std::string::npos)
             return "expect value needs [TARGET]@Type.field";
         // Checked when the script is read, so an operator such as "==" is reported before any
         // play begins.
         if (!ops.count(w[2])) return "unknown comparison \"" + w[2] + "\"";
         return {};
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         Value found;
         std::string error;
         // "@Type.field": the one component of that type; "TARGET@Type.field": the one on TARGET.
         auto at = w[1].find('@');
         std::string field = w[1].substr(at + 1);
         bool read = at == 0 ? readField(play.scene(), field, found, error)
                             : readField(play.scene(), w[1].substr(0, at), field, found, error);
         // A field that cannot be read is a failure with its own reason, even under "!=", where an
         // unread value might otherwise seem to differ.
         if (!read) return {false, error};
         // A text field compares with the word as written, whatever it looks like.
         Value want = found.type == Value::String ? Value::of(w[3]) : scenarioValue(w[3]);
         if (compareValues(found, w[2], want)) return {true, {}};
         return {false, "expected " + w[1] + " " + w[2] + " " + w[3] + ", found " + shown(found)};
     }},

    {"near", 5, 5,
     [](const Words& w) -> std::string { return numbers(w, 2, 6) ? "" : "expect near needs X Y Z R as numbers"; },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) return {false, "expected " + w[1] + " near: " + t.error};
         // Words 2 to 4 are the point and word 5 the radius, which is the range that the check
         // tested.
         vec3 want(scenarioFloat(w[2]), scenarioFloat(w[3]), scenarioFloat(w[4]));
         float r = scenarioFloat(w[5]);
         vec3 p = t.object->transform().position();
         // Straight distance in all three axes, with the border included: an object at (1, 0, 0)
         // is near the origin with R 1. A difference in height counts as much as one along the
         // ground.
         if (glm::length(p - want) <= r) return {true, {}};
         std::ostringstream m;
         m << "expected " << w[1] << " within " << r << " of (" << want.x << ", " << want.y << ", " << want.z
           << "), found (" << p.x << ", " << p.y << ", " << p.z << ")";
         return {false, m.str()};
     }},

    {"seen", 1, 1, nullptr,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // The tests below go from the camera outward to the interface: behind the camera, off the
         // screen, behind something solid, under a control. The first that fails gives the
         // message. Each looks at the object's origin alone, not at its whole shape.
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) return {false, "expected " + w[1] + " seen: " + t.error};
         Camera* camera = Camera::main(play.scene());
         if (!camera) return {false, "expected " + w[1] + " seen, found no camera"};
         vec2 screen = play.engine.input().screenSize();
         // Where the main camera draws the object's origin (the projection the renderer uses).
         mat4 projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), screen.x / screen.y,
                                                 camera->nearPlane, camera->farPlane);
         vec4 clip = projection * camera->viewMatrix() * vec4(t.object->transform().position(), 1.0f);
         // In this projection clip.w is the depth in front of the camera. At zero or below the
         // point is not ahead, and the division in the next step would mirror it onto the screen
         // or divide by zero.
         if (clip.w <= 0.0f) return {false, "expected " + w[1] + " seen, found it behind the camera"};
         // Dividing by w gives -1 to 1 on each axis, which is then moved to 0 to 1 and scaled to
         // pixels. On a 1280 x 720 screen (0.5, -0.5) becomes (0.75, 0.25) and then (960, 180).
         vec2 at = (vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
         // Points exactly on the border still count as on the screen.
         if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y)
             return {false, "expected " + w[1] + " seen, found it off the screen at (" +
                                std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")"};
         if (const SceneObject* wall = inTheWay(play, *t.object, *camera))
             return {false, "expected " + w[1] + " seen, found it behind \"" + wall->path() + "\""};
         // Gives a name for what the interface has over this pixel, and an empty string when there
         // is nothing.
         std::string cover = coveringAt(play.engine, at);
         if (cover.empty()) return {true, {}};
         return {false, "expected " + w[1] + " seen, found it under \"" + cover + "\" at (" +
                            std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")"};
     }},

    {"position", 4, 4,
     [](const Words& w) -> std::string {
         static const std::set<std::string> ops = {"=", "!=", "<", "<=", ">", ">=", "~"};
         // Checking the axis here lets the run treat whatever is neither x nor y as z.
         if (w[2] != "x" && w[2] != "y" && w[2] != "z") return "expect position needs the axis x, y or z";
         if (!ops.count(w[3])) return "unknown comparison \"" + w[3] + "\"";
         return numbers(w, 4, 5) ? "" : "expect position needs a number";
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) return {false, "expected the position of " + w[1] + ": " + t.error};
         vec3 p = t.object->transform().position();
         // One axis is taken and the other two are ignored, so "position Lift y > 3" holds
         // wherever the lift stands on the ground plane.
         float found = w[2] == "x" ? p.x : w[2] == "y" ? p.y : p.z;
         if (compareValues(Value::of(static_cast<double>(found)), w[3], scenarioValue(w[4]))) return {true, {}};
         std::ostringstream m;
         m << "expected " << w[1] << " at " << w[2] << " " << w[3] << " " << w[4] << ", found " << found;
         return {false, m.str()};
     }},

    {"facing", 4, 4,
     [](const Words& w) -> std::string { return numbers(w, 2, 5) ? "" : "expect facing needs PITCH YAW R as numbers"; },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) return {false, "expected " + w[1] + " facing: " + t.error};
         // Pitch is the turn about x and yaw the turn about y. Roll, the z angle, is not tested.
         vec3 e = t.object->transform().eulerAngles();
         float pitch = scenarioFloat(w[2]), yaw = scenarioFloat(w[3]), r = scenarioFloat(w[4]);
         // Both angles must be within R by themselves. As angleOff() goes the short way round, a
         // script may write -10 for an angle that the engine gives as 350.
         if (angleOff(e.x, pitch) <= r && angleOff(e.y, yaw) <= r) return {true, {}};
         std::ostringstream m;
         m << "expected " << w[1] << " facing pitch " << pitch << " yaw " << yaw << " within " << r << ", found pitch "
           << signedAngle(e.x) << " yaw " << signedAngle(e.y);
         return {false, m.str()};
     }},

    {"timescale", 1, 1,
     [](const Words& w) -> std::string { return numbers(w, 1, 2) ? "" : "expect timescale needs a number"; },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         float found = play.engine.time().timeScale;
         // The small tolerance absorbs the rounding between the script's decimal number and the
         // engine's float, such as for 0.1.
         if (std::abs(found - scenarioFloat(w[1])) <= 1e-6f) return {true, {}};
         return {false, "expected time scale " + w[1] + ", found " + std::to_string(found)};
     }},

    {"volume", 1, 1,
     [](const Words& w) -> std::string { return numbers(w, 1, 2) ? "" : "expect volume needs a number"; },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         float found = play.engine.audio().volume();
         // Wider than the tolerance for the time scale, but still far finer than a step such as
         // 0.01: 0.5 and 0.50005 pass as equal, 0.5 and 0.51 do not.
         if (std::abs(found - scenarioFloat(w[1])) <= 1e-4f) return {true, {}};
         return {false, "expected volume " + w[1] + ", found " + std::to_string(found)};
     }},

    {"audio", 1, 1,
     [](const Words& w) -> std::string {
         return w[1] == "paused" || w[1] == "playing" ? "" : "expect audio needs paused or playing";
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // This is the state of the audio as a whole. "playing" means not paused, and it holds in
         // silence too; whether a certain sound was started is asked with "played".
         std::string found = play.engine.audio().paused() ? "paused" : "playing";
         if (found == w[1]) return {true, {}};
         return {false, "expected audio " + w[1] + ", found " + found};
     }},

    {"quality", 1, 1,
     [](const Words& w) -> std::string {
         long long n;
         return scenarioWhole(w[1], 0, 4, n) ? "" : "expect quality needs a level from 0 to 4";
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // The check limits the expected level to 0 to 4, so a level outside that range can appear
         // in the message as found but not as expected.
         if (play.engine.qualityLevel() == scenarioWholeOf(w[1])) return {true, {}};
         return {false, "expected quality " + w[1] + ", found " + std::to_string(play.engine.qualityLevel())};
     }},

    {"layout", 0, 1,
     [](const Words& w) -> std::string {
         return w.size() < 2 || w[1] == "everywhere" ? "" : "expect layout takes nothing or the word everywhere";
     },
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         auto size = [](vec2 s) { return std::to_string(std::lround(s.x)) + " x " + std::to_string(std::lround(s.y)); };
         Input& input = play.engine.input();
         // Kept because the loop below changes the screen size, and the rest of the script must go
         // on with the size it had.
         const vec2 now = input.screenSize();
         std::vector<vec2> screens{now};
         // The table takes the place of the current size and does not add to it, so "everywhere"
         // tests the current screen just when the table contains it.
         if (w.size() > 1) screens.assign(std::begin(kLayoutScreens), std::end(kLayoutScreens));
         std::string found;
         for (vec2 screen : screens) {
             // Laid out afresh for each size, as a turned phone or a resized window would be.
             input.setScreenSize(screen);
             // Faults from all sizes are gathered before the test fails, so one run shows the
             // whole list. With several sizes each fault is preceded by its own, as in "640 x 360:
             // ...", and "; " stands between them.
             for (const std::string& f : layoutFaults(play.engine))
                 found += (found.empty() ? "" : "; ") + (screens.size() > 1 ? size(screen) + ": " : "") + f;
         }
         // Put back before either return, so a failed test leaves the same screen size as a passed
         // one.
         input.setScreenSize(now);
         if (found.empty()) return {true, {}};
         std::string where = screens.size() > 1 ? "every screen of the table" : "the " + size(now) + " screen";
         return {false,
                 "expected every control, text and icon shown on " + where + " apart and readable, found " + found};
     }},

    {"log", 1, 1, nullptr, logged},
    {"nolog", 1, 1, nullptr, logged},

    {"event", 1, 2, countWord,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // Counts what analytics has recorded under this name so far, not since the last line. A
         // second "expect event NAME 1" therefore fails once the event has come again.
         int count = play.engine.analytics().count(w[1]);
         if (countHolds(w, count)) return {true, {}};
         return {false, "expected event " + w[1] + (w.size() == 3 ? " " + w[2] + " times" : "") + ", found " +
                            std::to_string(count)};
     }},

    {"played", 1, 2, countWord,
     [](ScenarioPlay& play, const Words& w) -> Outcome {
         // As with events the count runs on through the script, so an exact COUNT has to include
         // the plays that earlier lines caused.
         int count = play.engine.audio().plays(w[1]);
         if (countHolds(w, count)) return {true, {}};
         return {false, "expected sound " + w[1] + " played" + (w.size() == 3 ? " " + w[2] + " times" : "") +
                            ", found " + std::to_string(count)};
     }},
};

} // namespace

// Points at the static table without copying it, so the entries can be used at any time while the
// program runs.
std::span<const ScenarioExpectation> scenarioExpectations() { return kExpectations; }

} // namespace gk
