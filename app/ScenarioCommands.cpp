// The scenario commands, one table entry each, in the order docs/scenarios.md lists them.
//
// To add a command: add one entry below (its name, the least and most words after the name,
// whether it is a setup command, the check of its words when the script is read, and what it
// does when it runs), and a row with an example to the table in docs/scenarios.md. The check
// refuses every line the run could not make sense of, so a run reads its words without doubt.
// An expectation is added the same way in ScenarioExpectations.cpp.

#include "app/ScenarioTable.h"
#include "app/ScenarioWords.h"
#include "app/Targets.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/local/LocalAds.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>

namespace gk {

namespace {

// The video playing over the game, or null with `failure` saying why there is none.
LocalAds* playingVideo(ScenarioPlay& play, const char* command, std::string& failure) {
    // The cast gives null both for no ads service and for one of another kind, so the single
    // message below covers those cases as well as a LocalAds that has nothing on screen.
    auto* ads = dynamic_cast<LocalAds*>(play.engine.ads());
    if (ads && ads->covering()) return ads;
    failure = std::string(command) + ": no video is playing";
    return nullptr;
}

// Presses the playing video's close button with a touch, as a player does.
void closeVideo(ScenarioPlay& play) {
    // The button comes as corner and size, so its middle is the corner plus half the size: (1000,
    // 20, 60, 60) is touched at (1030, 50). It is worked out from the current screen size, which a
    // "screen" line may have changed.
    glm::vec4 b = LocalAds::closeButton(play.engine.input().screenSize());
    play.engine.input().touchDown(0, vec2(b.x + b.z / 2, b.y + b.w / 2));
    // A frame runs between down and up, so that the touch is held for one frame. With both in the
    // same frame there would be no frame in which the button is seen pressed.
    play.frames(1);
    play.engine.input().touchUp(0);
    play.frames(1);
}

// Reads two words in a row as x and y. It checks nothing itself: the caller's table entry must
// have made sure that both words exist and are numbers.
vec2 point(const Words& w, size_t at) { return vec2(scenarioFloat(w[at]), scenarioFloat(w[at + 1])); }

// Half-open range: numbers(w, 1, 3) looks at words 1 and 2. An empty range holds. The size of `w`
// is not tested, so entries with a varying word count compare w.size() first.
bool numbers(const Words& w, size_t from, size_t to) {
    double d;
    for (size_t i = from; i < to; ++i)
        if (!scenarioNumber(w[i], d)) return false;
    return true;
}

// Where a press of the control lands, or what keeps it from being pressed there.
std::string controlCentre(ScenarioPlay& play, SceneObject& control, const std::string& name, vec2& centre) {
    // A control needs a RectTransform to have a place on the screen, so an object of the 3D scene
    // is refused here with the same message as a hidden control.
    auto* rect = control.getComponent<RectTransform>();
    if (!rect || !control.activeInHierarchy()) return "press " + name + ": not an on-screen control that is shown";
    centre = rect->screenRect().center();
    // Asks the event system who would get a press at this point, so that a covered control fails
    // the line and the press does not go to something else. An empty string means success, and
    // `centre` is then ready to use.
    if (play.engine.events().pressTargetAt(centre) == &control) return {};
    // Looked up just for the message, to tell a control with something drawn over it from a spot
    // where nothing reacts.
    Graphic* top = play.engine.events().raycast(centre);
    return "press " + name + ": " +
           (top ? "\"" + top->object().path() + "\" lies on top" : "nothing there takes presses");
}

// Finds the target by name and leaves the test of its centre to controlCentre(). The returned text
// is the failure; `centre` may be used when that text is empty.
std::string pressCentre(ScenarioPlay& play, const std::string& target, vec2& centre) {
    TargetResult t = findTarget(play.scene(), target);
    if (!t.object) return "press: " + t.error;
    return controlCentre(play, *t.object, target, centre);
}

// The mouse down in one frame and up in the next, as a finger's tap.
void pressAt(ScenarioPlay& play, vec2 centre) {
    Input& input = play.engine.input();
    // The pointer is moved first, so it already stands on the control when the button goes down.
    input.mouseMove(centre);
    input.mouseDown(centre);
    play.frames(1);
    input.mouseUp();
    // Runs a frame with the button up again, so the release has been played before the caller goes
    // on to its next key or line.
    play.frames(1);
}

// Presses, for each character the target's text shows, the one shown control whose binding
// passes that character (a keypad's key). The text is read once, before the first press.
bool typeText(ScenarioPlay& play, const std::string& target, std::string& failure) {
    TargetResult t = findTarget(play.scene(), target);
    if (!t.object) {
        failure = "type: " + t.error;
        return false;
    }
    // The object's own Text wins over one found among its children, the same order that the text
    // expectations use, so "type" and "expect text" read the same words.
    Text* text = t.object->getComponent<Text>();
    if (!text) text = t.object->getComponentInChildren<Text>(true);
    if (!text) {
        failure = "type " + target + ": shows no text";
        return false;
    }
    // A copy, because the presses below run frames in which the game may change or remove the text
    // that is being typed.
    const std::string characters = text->text;
    // With nothing to type the loop would press no key and the line would pass without having done
    // anything, so an empty text is a failure.
    if (characters.empty()) {
        failure = "type " + target + ": its text is empty";
        return false;
    }
    for (char c : characters) {
        const std::string key(1, c);
        // The key is searched anew for each character, since the frames of the previous press may
        // have changed which controls are shown. For "42" this finds and presses the key for "4",
        // then the one for "2".
        TargetResult k = findKey(play.scene(), key);
        if (!k.object) {
            failure = "type " + target + " (\"" + characters + "\"): " + k.error;
            return false;
        }
        vec2 centre;
        // The phrase passed as the name goes into the message, which then reads: press the key for
        // "4": nothing there takes presses.
        failure = controlCentre(play, *k.object, "the key for \"" + key + "\"", centre);
        // Stops at the first key that cannot be pressed. Keys before it stay pressed, as nothing
        // here takes them back.
        if (!failure.empty()) return false;
        pressAt(play, centre);
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
size_t utf8Length(const std::string& s, size_t at) {
    // Plain char may be signed, and a byte such as 0xe2 would then be negative and fail the
    // comparisons and shifts below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    // The leading bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
    // is 4. For 0xe2, c >> 4 is 0xe, so 3. A continuation byte (10xxxxxx) or one from 0xf8 up
    // matches none and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // A sequence cut off by the end of the string is refused here, before the loops below read its
    // missing bytes.
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
    // The mask keeps the payload bits of the first byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four.
    unsigned long cp = n == 1 ? c : c & (0x7f >> n);
    // Each further byte adds six bits. For e2 82 ac the value goes 0x2, 0x82, 0x20ac.
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (byte(at + i) & 0x3f);
    // The smallest code point that needs each length, indexed by n. It refuses overlong forms: c0
    // af decodes to 0x2f, which is below 0x80 and belongs in one byte.
    static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    return cp < kLeast[n] || cp > 0x10ffff || surrogate ? 0 : n;
}

// Store text may hold any bytes; JSON takes UTF-8 only, so other bytes are written as "\xNN".
std::string escapedUtf8(const std::string& s) {
    std::string out;
    // The header has no increment: the body moves on by a whole sequence, or by a single byte when
    // that byte starts none.
    for (size_t at = 0; at < s.size();) {
        size_t n = utf8Length(s, at);
        if (n > 0) {
            out.append(s, at, n);
            at += n;
            continue;
        }
        static const char* kHex = "0123456789abcdef";
        // One bad byte is written as four characters, 0xff as \xff, and the scan starts again at
        // the very next byte, so good text after it is kept as it is.
        unsigned char c = static_cast<unsigned char>(s[at++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    return out;
}

// Gathers what the "dump" command prints: scene, clocks, player, active objects, store, shared
// flags and analytics events. It reads the engine without running a frame, so a dump does not move
// the game on.
nlohmann::json state(Engine& engine) {
    using json = nlohmann::json;
    Scene* scene = engine.activeScene();
    json j;
    j["scene"] = scene ? scene->name() : "";
    j["frame"] = engine.time().frameCount;
    j["clock"] = engine.time().time;
    j["timescale"] = engine.time().timeScale;
    // The "player" entry is left out when the scene has no object of this name, so a reader of the
    // dump must allow for its absence.
    if (SceneObject* player = scene ? scene->find("Player") : nullptr) {
        vec3 p = player->transform().position();
        vec3 e = player->transform().eulerAngles();
        j["player"] = {{"position", {p.x, p.y, p.z}}, {"pitch", e.x}, {"yaw", e.y}};
    }
    // Objects are listed by id where they have one and by hierarchy path otherwise. Those that are
    // inactive, themselves or through a parent, are left out.
    json objects = json::array();
    for (const auto& o : scene->objects())
        if (o->activeInHierarchy()) objects.push_back(o->id().empty() ? o->path() : o->id());
    j["active"] = objects;
    // Integers stay JSON numbers and texts become strings, so an integer 3 and a text "3" can be
    // told apart in the dump. Keys are escaped too, since they become JSON strings as well.
    json store = json::object();
    for (const auto& [key, v] : engine.store().values())
        store[escapedUtf8(key)] = v.isInt ? json(v.integer) : json(escapedUtf8(v.text));
    j["store"] = store;
    json flags = json::object();
    // A flag's value writes itself as JSON text, which is parsed back so that it nests as a real
    // value and not as a quoted string. parse() throws on malformed text.
    for (const auto& [name, f] : Registry::get().sharedFlags()) flags[name] = json::parse(f.get().json());
    j["flags"] = flags;
    j["events"] = engine.analytics().events();
    return j;
}

// With --milestone-shots: the window's picture at a milestone, numbered in the order passed so
// the folder lists the story in order. The name is kept to letters, digits, '-' and '_' so a
// milestone never names a path.
bool milestoneShot(ScenarioPlay& play, const std::string& name, std::string& failure) {
    // A run that asks for pictures without a window fails at its first milestone, since going on
    // would leave the folder empty.
    if (!play.screenshot) {
        failure = "milestone screenshots need a window (--window)";
        return false;
    }
    // For example "Door open!" becomes "Door_open_". isalnum() needs a value in the range of
    // unsigned char, hence the cast.
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    // Sixteen bytes hold the longest int, the dash and the closing zero. Milestone 3 gives "03-",
    // and the file is then "03-Door_open_.png".
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", play.milestones);
    std::string path = (std::filesystem::path(play.shotFolder) / (number + file + ".png")).string();
    std::string error;
    if (play.screenshot(path, error)) return true;
    failure = "milestone " + name + ": screenshot: " + error;
    return false;
}

// In the functions below w[0] is the command's own name, so its arguments begin at w[1] and
// w.size() is one more than their count. An entry with nullptr for the check has no rule beyond
// its word count.
const ScenarioCommand kCommands[] = {
    {"start", 1, 1, true, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // Just notes the name. Nothing is loaded at this line, and the name is not compared with
         // the build list here.
         play.startScene = w[1];
         return true;
     }},

    {"store", 3, 3, true,
     [](const Words& w) -> std::string {
         // The parsed number is thrown away: the check asks whether the word can be read, and the
         // run reads it again.
         long long n;
         if (w[1] != "text" && w[1] != "int") return "store needs \"text\" or \"int\"";
         if (w[1] == "int" && !scenarioInteger(w[3], n)) return "store int needs a whole number of 64 bits";
         return {};
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         if (w[1] == "text") play.engine.store().setText(w[2], w[3]);
         else play.engine.store().setInt(w[2], scenarioWholeOf(w[3]));
         // Written out line by line, so a value set by the script does not wait for some later
         // flush of the store.
         play.engine.store().flush();
         return true;
     }},

    {"frames", 1, 1, false,
     [](const Words& w) -> std::string {
         long long n;
         return scenarioWhole(w[1], 0, INT_MAX, n) ? ""
                                                   : "frames needs a whole number from 0 to " + std::to_string(INT_MAX);
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // Zero is allowed and runs no frame.
         play.frames(scenarioWholeOf(w[1]));
         return true;
     }},

    {"seconds", 1, 1, false,
     [](const Words& w) -> std::string {
         double d;
         return scenarioNumber(w[1], d) && d >= 0 ? "" : "seconds needs a number of seconds";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // Seconds become frames at the frame time in force now, so the same line gives another
         // count after "framerate". With framerate 50 a frame is 0.02 s and "seconds 2" comes to
         // about 100 frames.
         double seconds = 0;
         scenarioNumber(w[1], seconds);
         play.frames(scenarioFramesIn(seconds, play.dt));
         return true;
     }},

    {"framerate", 1, 1, false,
     [](const Words& w) -> std::string {
         double d;
         // The lower bound keeps the division in the run away from zero. Together the bounds hold
         // the frame time between 0.001 and 1 second.
         return scenarioNumber(w[1], d) && d >= 1 && d <= 1000 ? "" : "framerate needs frames per second, 1 to 1000";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // Sets the step for the lines that follow: "framerate 50" gives 0.02 s. It runs no frame
         // itself.
         play.dt = static_cast<float>(1.0 / std::strtod(w[1].c_str(), nullptr));
         return true;
     }},

    {"until", 1, -1, false,
     [](const Words& w) -> std::string {
         double within, d;
         // Splits off an optional "within S" and uses 30 seconds without it. "until scene Menu
         // within 5" has 5 words and leaves an expectation of 2; as 2 + 1 is less than 5 there is
         // a tail, so its last word must be a positive number. "until scene Menu" gives 3 < 3,
         // hence no tail.
         Words expectation = untilExpectation(w, 30.0, within);
         bool tail = expectation.size() + 1 < w.size();
         if (tail && (!scenarioNumber(w.back(), d) || d <= 0)) return "until ... within needs seconds";
         // The offset is 0 because the expectation's words already begin with its kind. "expect"
         // passes 1 to step over its own name.
         return checkExpectation(expectation, 0);
     },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         double within;
         Words expectation = untilExpectation(w, 30.0, within);
         long long limit = scenarioFramesIn(within, play.dt);
         // Tested once before any frame, so something that already holds costs no game time. After
         // that it is tested after each frame, and the loop stops at the first success or when the
         // limit of frames is used up.
         Outcome o = play.check(expectation);
         for (long long i = 0; i < limit && !o.holds; ++i) {
             play.frames(1);
             o = play.check(expectation);
         }
         // Carries the message of the last test, which tells what the game looked like when the
         // time ran out.
         if (!o.holds) failure = "not within " + std::to_string(within) + " s: " + o.message;
         return o.holds;
     }},

    {"press", 1, 1, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         vec2 centre;
         // Tested in the same frame as the press begins, with no frame between, so nothing can
         // move over the control in the meantime.
         failure = pressCentre(play, w[1], centre);
         if (!failure.empty()) return false;
         pressAt(play, centre);
         return true;
     }},

    {"type", 1, 1, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string& failure) { return typeText(play, w[1], failure); }},

    {"tap", 2, 2, false, [](const Words& w) -> std::string { return numbers(w, 1, 3) ? "" : "tap needs X Y"; },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // Unlike "press", this goes to a bare point and does not ask what lies there, so a tap on
         // an empty spot passes too. It uses touch 0, the id that closeVideo() also uses.
         play.engine.input().touchDown(0, point(w, 1));
         play.frames(1);
         play.engine.input().touchUp(0);
         play.frames(1);
         return true;
     }},

    {"touch", 2, 4, false,
     [](const Words& w) -> std::string {
         long long n;
         if (w[1] != "down" && w[1] != "move" && w[1] != "up") return "touch needs down, move or up";
         // Counts the command word as well: "touch up 1" has 3 words, "touch down 1 100 200" has
         // 5.
         size_t want = w[1] == "up" ? 3 : 5;
         if (w.size() != want) return "touch " + w[1] + (w[1] == "up" ? " needs ID" : " needs ID X Y");
         if (!scenarioWhole(w[2], 0, INT_MAX, n))
             return "a touch id is a whole number from 0 to " + std::to_string(INT_MAX);
         // For "up" the range from 3 to 3 is empty and therefore holds.
         return numbers(w, 3, w.size()) ? "" : "touch positions are numbers";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // The check has limited the id to INT_MAX, so the cast loses nothing.
         int id = static_cast<int>(scenarioWholeOf(w[2]));
         // No frame runs here, so several touch lines in a row fall into the same frame, as with
         // two fingers. The script needs a "frames" line for the game to run with the touch in
         // place.
         if (w[1] == "down") play.engine.input().touchDown(id, point(w, 3));
         else if (w[1] == "move") play.engine.input().touchMove(id, point(w, 3));
         else play.engine.input().touchUp(id);
         return true;
     }},

    {"mouse", 1, 3, false,
     [](const Words& w) -> std::string {
         // The sizes include the command word: "mouse up" is 2 and "mouse down 100 200" is 4.
         if (w[1] == "up") return w.size() == 2 ? "" : "mouse up takes nothing more";
         if (w[1] != "down" && w[1] != "move") return "mouse needs down, move or up";
         return w.size() == 4 && numbers(w, 2, 4) ? "" : "mouse " + w[1] + " needs X Y";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // As with "touch", no frame runs, which lets a script build a drag from down, several
         // moves with frames between them, and up.
         if (w[1] == "down") play.engine.input().mouseDown(point(w, 2));
         else if (w[1] == "move") play.engine.input().mouseMove(point(w, 2));
         else play.engine.input().mouseUp();
         return true;
     }},

    {"key", 2, 2, false,
     [](const Words& w) -> std::string {
         return w[2] == "down" || w[2] == "up" ? "" : "key needs NAME down or NAME up";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // The key's name is passed on as written and was not checked. The key stays down over the
         // following lines until a line with "up" releases it.
         play.engine.input().key(w[1], w[2] == "down");
         return true;
     }},

    {"accel", 3, 3, false, [](const Words& w) -> std::string { return numbers(w, 1, 4) ? "" : "accel needs X Y Z"; },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // The first two numbers come as a vec2 and the third fills z. The value is set once and
         // not reset by this command.
         play.engine.input().setAcceleration(vec3(point(w, 1), scenarioFloat(w[3])));
         return true;
     }},

    {"screen", 2, 2, false,
     [](const Words& w) -> std::string {
         long long n;
         // The lower bound also keeps the height from being zero, by which the "seen" expectation
         // divides to get the aspect ratio.
         return scenarioWhole(w[1], 16, 16384, n) && scenarioWhole(w[2], 16, 16384, n)
                    ? ""
                    : "screen needs WIDTH HEIGHT in pixels (16 to 16384)";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         play.engine.input().setScreenSize(vec2(scenarioWholeOf(w[1]), scenarioWholeOf(w[2])));
         return true;
     }},

    {"app", 1, 1, false,
     [](const Words& w) -> std::string {
         return w[1] == "background" || w[1] == "foreground" ? "" : "app needs background or foreground";
     },
     [](ScenarioPlay& play, const Words& w, std::string&) {
         // True tells the engine that the app is pausing, false that it is coming back.
         play.engine.applicationPause(w[1] == "background");
         return true;
     }},

    {"teleport", 3, 4, false,
     [](const Words& w) -> std::string {
         // Sizes with the command word: "teleport Player to Door" is 4, "teleport Player 1 0 5" is
         // 5. Four words without "to" in the middle, such as a position lacking its Z, match
         // neither form.
         bool to = w.size() == 4 && w[2] == "to";
         bool xyz = w.size() == 5 && numbers(w, 2, 5);
         return to || xyz ? "" : "teleport needs TARGET X Y Z or TARGET to TARGET2";
     },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         TargetResult t = findTarget(play.scene(), w[1]);
         if (!t.object) {
             failure = "teleport: " + t.error;
             return false;
         }
         // The check admitted two forms only, so a second argument other than "to" has to be the X
         // of a position.
         if (w[2] != "to") {
             t.object->transform().setPosition(vec3(point(w, 2), scenarioFloat(w[4])));
             return true;
         }
         // The destination is found before anything moves, so a wrong second name leaves the first
         // object where it was.
         TargetResult other = findTarget(play.scene(), w[3]);
         if (!other.object) {
             failure = "teleport: " + other.error;
             return false;
         }
         // Copies the position alone; the moved object keeps its own rotation.
         t.object->transform().setPosition(other.object->transform().position());
         return true;
     }},

    {"call", 1, 2, false,
     [](const Words& w) -> std::string { return w[1].find('.') != std::string::npos ? "" : "call needs Type.Handler"; },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // Splits at the first dot: "Door.Open" gives type "Door" and handler "Open".
         auto dot = w[1].find('.');
         std::string type = w[1].substr(0, dot), handler = w[1].substr(dot + 1);
         std::string error;
         Component* c = findComponent(play.scene(), type, error);
         if (!c) {
             failure = "call: " + error;
             return false;
         }
         const HandlerInfo* h = c->type().handler(handler);
         if (!h) {
             failure = "call: " + type + " has no handler " + handler;
             return false;
         }
         Value arg;
         // A handler that takes text gets the word as written, so "12" stays a text. For other
         // handlers the word is read as a value. Without a third word `arg` keeps its default.
         if (w.size() > 2) arg = h->arg == ArgKind::Text ? Value::of(w[2]) : scenarioValue(w[2]);
         // Refused before the call, so a handler that wants a number is not run with a word such
         // as "fast".
         if (h->arg != ArgKind::None && h->arg != ArgKind::Text && arg.type != Value::Number) {
             failure = "call: " + w[1] + " needs a number";
             return false;
         }
         // The handler runs at once, between frames. Whatever it leaves for the next frame is not
         // visible until a later line runs one.
         c->invoke(*h, arg);
         return true;
     }},

    {"setting", 2, 2, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string&) {
         play.engine.setSetting(w[1], w[2]);
         return true;
     }},

    {"watchad", 0, 0, false, nullptr,
     [](ScenarioPlay& play, const Words&, std::string& failure) {
         // Runs frames until the video has played through or has left the screen, whichever comes
         // first.
         LocalAds* ads = playingVideo(play, "watchad", failure);
         if (!ads) return false;
         while (ads->covering() && !ads->played()) play.frames(1);
         // The video may have gone by itself during the wait. A touch at its button's place would
         // then land in the game beneath.
         if (ads->covering()) closeVideo(play);
         return true;
     }},

    {"closead", 0, 0, false, nullptr,
     [](ScenarioPlay& play, const Words&, std::string& failure) {
         // The test is needed for the same reason: without a video the touch would reach the game.
         // Unlike "watchad" this presses close at once, however little has played.
         if (!playingVideo(play, "closead", failure)) return false;
         closeVideo(play);
         return true;
     }},

    // A setup aid: sets a shared flag as the component that owns it would (a typed code, a key).
    {"flag", 2, 2, false,
     [](const Words& w) -> std::string { return w[1].find('.') != std::string::npos ? "" : "flag needs Type.name"; },
     [](ScenarioPlay&, const Words& w, std::string& failure) {
         // The check could see just the form of the name. Whether such a flag is registered is
         // found out here.
         const SharedFlagInfo* f = Registry::get().shared(w[1]);
         if (!f) {
             failure = "flag: no shared flag " + w[1];
             return false;
         }
         // set() answers with an error text, and an empty one means that the value was taken.
         std::string error = f->set(scenarioValue(w[2]));
         if (!error.empty()) failure = "flag " + w[1] + ": " + error;
         return error.empty();
     }},

    {"dump", 0, 0, false, nullptr,
     [](ScenarioPlay& play, const Words&, std::string&) {
         // dump() throws on strings that are not UTF-8, which is why state() escapes the store's
         // bytes. The argument 2 is the indent.
         play.out << state(play.engine).dump(2) << "\n";
         return true;
     }},

    {"screenshot", 1, 1, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         if (!play.screenshot) {
             failure = "screenshot needs a window (--window)";
             // Marks the line itself as unfit for this run, apart from a screenshot that was tried
             // and could not be written, which is reported as a plain failure below.
             play.badLine = true;
             return false;
         }
         std::string error;
         if (play.screenshot(w[1], error)) return true;
         failure = "screenshot: " + error;
         return false;
     }},

    {"load", 1, 1, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // A negative index means that the name is not in the build list, so a misspelt scene
         // stops here and no load is asked for.
         if (play.engine.buildIndexOf(w[1]) < 0) {
             failure = "load: no scene " + w[1] + " in the build list";
             return false;
         }
         play.engine.loadScene(w[1]);
         // One frame passes after the load is asked for, before the next line looks at the scene.
         play.frames(1);
         return true;
     }},

    {"stick", 2, 2, false, [](const Words& w) -> std::string { return numbers(w, 1, 3) ? "" : "stick needs X Y"; },
     [](ScenarioPlay& play, const Words& w, std::string& failure) { return holdStick(play, point(w, 1), failure); }},

    {"look", 2, 4, false,
     [](const Words& w) -> std::string {
         long long n;
         if (!numbers(w, 1, 3)) return "look needs DX DY";
         // Sizes with the command word: "look 200 0" is 3 and "look 200 0 frames 10" is 5. Four
         // words mean that either "frames" or its number is missing.
         if (w.size() == 4) return "look DX DY frames N needs both words";
         if (w.size() == 5 && (w[3] != "frames" || !scenarioWhole(w[4], 1, INT_MAX, n)))
             return "look DX DY frames N needs a whole N from 1 to " + std::to_string(INT_MAX);
         return {};
     },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // Without "frames N" the whole drag is given to a single frame.
         int frames = w.size() == 5 ? static_cast<int>(scenarioWholeOf(w[4])) : 1;
         return dragLook(play, point(w, 1), frames, failure);
     }},

    {"walkto", 1, 5, false,
     [](const Words& w) -> std::string {
         double d;
         // TARGET or X Y Z, then an optional "within S".
         size_t goal = w.size() >= 4 && numbers(w, 1, 4) ? 3 : 1;
         // `goal` is the index of the goal's last word. "walkto Door within 20" has 4 words, but
         // "Door" is no number, so goal is 1 and 1 + 3 = 4 fits. "walkto 1 0 5 within 20" has goal
         // 3 and 6 words.
         if (w.size() == goal + 1) return {};
         if (w.size() == goal + 3 && w[goal + 1] == "within" && scenarioNumber(w[goal + 2], d) && d > 0) return {};
         return "walkto needs TARGET or X Y Z, then [within S]";
     },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // Must stay the same test as in the check, or a line could be accepted as one form and
         // run as the other.
         size_t goal = w.size() >= 4 && numbers(w, 1, 4) ? 3 : 1;
         double within = 60.0;
         if (w.size() == goal + 3) scenarioNumber(w[goal + 2], within);
         if (goal == 1) return walkTo(play, w[1], within, failure);
         vec3 point(scenarioFloat(w[1]), scenarioFloat(w[2]), scenarioFloat(w[3]));
         return walkToPoint(play, point, within, failure);
     }},

    {"milestone", 1, 1, false, nullptr,
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // Wall time comes from the steady clock, which changes of the system clock do not touch.
         // Game time is the unscaled clock, so that "timescale" changes do not distort the
         // comparison of the two.
         std::chrono::duration<double> wall = std::chrono::steady_clock::now() - play.began;
         char line[160];
         // snprintf cuts a very long name to fit the buffer, so the printed line may be shortened
         // while the run goes on.
         std::snprintf(line, sizeof line, "milestone %s passed: wall %.1f s, game %.1f s", w[1].c_str(), wall.count(),
                       play.engine.time().unscaledTime);
         play.engine.log().info(line);
         play.out << line << std::endl; // progress that someone may be watching
         // Counted before the picture is taken, because milestoneShot() puts this count into the
         // file name.
         ++play.milestones;
         return play.shotFolder.empty() || milestoneShot(play, w[1], failure);
     }},

    {"expect", 1, -1, false, [](const Words& w) { return checkExpectation(w, 1); },
     [](ScenarioPlay& play, const Words& w, std::string& failure) {
         // Drops the word "expect", since an expectation finds its kind at index 0. It is tested
         // once, now; "until" is the command that waits.
         Outcome o = play.check(Words(w.begin() + 1, w.end()));
         if (!o.holds) failure = o.message;
         return o.holds;
     }},
};

} // namespace

// The span points into the static table, so it stays valid for as long as the program runs.
std::span<const ScenarioCommand> scenarioCommands() { return kCommands; }

} // namespace gk
