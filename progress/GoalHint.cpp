#include "progress/GoalHint.h"

#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>

namespace gk {

namespace {

// The steps of the route, in the order the village asks for them (docs/level.md).
enum Step : size_t {
    DoorKey,
    Note,
    Code,
    Pliers,
    Lighter,
    RedKey,
    Dinamite,
    RoofHammer,
    PowerCut,
    CaseHammer,
    Wall,
    CarKey,
    Placed,
    Lit,
    Garage,
    Wheels,
    Drive,
    kSteps
};

struct Goal {
    const char* hint;                      // what the line says while this step is the next one
    std::initializer_list<const Fact*> by; // the step is done while any of these holds
    std::initializer_list<Step> needs;     // the steps without which this one cannot be done
};

// What a step needs is what the world asks of the player at that moment of this load, not what
// was needed the first time: the veranda's code door and the cellar's boarded door shut again at
// each load, so the car key behind house six's wall needs the code typed again, and the hammer
// case behind the boarded door needs the roof's hammer again.
const std::array<Goal, kSteps> kRoute{{
    {"Find the door key: the kitchen of house one", {&fact::doorKey}, {}},
    {"The safe's code is written on a note: the study of house three", {&fact::codeKnown}, {}},
    {"Type the code at the safe: the study of house four", {&fact::codeTyped}, {Note}},
    {"Find pliers: the workshop of house seven, behind its back-room door", {&fact::pliers}, {DoorKey}},
    {"Find a lighter: the workbench of house seven", {&fact::lighterHeld}, {DoorKey}},
    {"Find the red key: the bedroom of house two", {&fact::redKey}, {Pliers}},
    {"Find the dynamite: the storeroom of house eight",
     {&fact::dinamiteHeld, &fact::dinamitePlaced, &fact::exploded},
     {RedKey}},
    {"A hammer lies on the shed roof: the ladder in the south-west corner", {&fact::roofHammer}, {}},
    {"Cut the power: the hatch on the north side of house four", {&fact::powerCut}, {RoofHammer}},
    {"Take the sledge from its case: the cellar of house four", {&fact::caseHammer}, {PowerCut, RoofHammer}},
    {"Break the wall in house six, the code-lock house", {&fact::wallBroken}, {CaseHammer, Code}},
    {"Find the car key: behind the wall in house six", {&fact::carKey}, {Wall, Code}},
    {"Place the dynamite at the rocks: the gap in the yard fence",
     {&fact::dinamitePlaced, &fact::exploded},
     {Dinamite}},
    {"Light the dynamite at the rocks", {&fact::exploded}, {Placed, Lighter}},
    {"Get into the garage: beyond the rocks", {&fact::garageScare, &fact::carRepaired, &fact::carFixed}, {Lit}},
    {"", {&fact::carRepaired, &fact::carFixed}, {Garage}}, // the line counts the wheels still missing
    {"Drive out: the car in the garage, then the north gate", {}, {Wheels, CarKey}},
}};

bool reached(const Goal& goal, const SettingsStore& s) {
    return std::any_of(goal.by.begin(), goal.by.end(), [&](const Fact* f) { return f->holds(s); });
}

// The wheels step, by the wheels taken so far and where the others lie. The wheels are laid out
// in GarageResume's order (Wheels.json): the third lies in the street, the others in the yard
// behind the rocks. A save whose count and record of taken wheels disagree names both places.
constexpr unsigned kStreetWheel = 1u << 2;
constexpr unsigned kAllWheels = 0xFu;
const std::array<const char*, 4> kStillMissing{"Four wheels are missing", "Three wheels are missing",
                                               "Two wheels are missing", "One wheel is missing"};
const char* const kBothPlaces = ": in the yard and the street";
const char* const kEitherPlace = ": in the yard or the street";
const char* const kInTheYard = ": in the yard";
const char* const kInTheStreet = ": in the street";

const char* wheelsPlace(const SettingsStore& s, long long taken) {
    auto bits = static_cast<unsigned>(fact::wheelsTaken.in(s)) & kAllWheels;
    if (std::popcount(bits) != taken) return taken == 3 ? kEitherPlace : kBothPlaces;
    unsigned left = kAllWheels & ~bits;
    if (left == kStreetWheel) return kInTheStreet;
    if (!(left & kStreetWheel)) return kInTheYard;
    return kBothPlaces;
}

std::string wheelsHint(const SettingsStore& s) {
    long long taken = fact::wheelsSoFar(s);
    if (taken > 3) taken = 3; // the car counts itself repaired past three; the flag may lag a frame
    return std::string(kStillMissing[static_cast<size_t>(taken)]) + wheelsPlace(s, taken);
}

// Every line the wheels step can show, for the page of facts.
std::vector<std::string> wheelsHints() {
    std::vector<std::string> out;
    for (size_t taken = 0; taken < kStillMissing.size(); ++taken) {
        std::vector<const char*> places{kBothPlaces};
        if (taken > 0) places.push_back(kInTheYard); // the street's wheel was among those taken
        if (taken == 3) places = {kEitherPlace, kInTheYard, kInTheStreet};
        for (const char* place : places) out.push_back(std::string(kStillMissing[taken]) + place);
    }
    return out;
}

// A note read in an earlier load holds a code that is gone.
const char* const kNoteAgain = "Lock reset: read the note again in house three";

std::string say(Step step, const SettingsStore& s) {
    if (step == Wheels) return wheelsHint(s);
    if (step == Note && fact::codeNoteRead.in(s)) return kNoteAgain;
    return kRoute[step].hint;
}

using Marks = std::array<bool, kSteps>;

// A step still matters while a step that needs it is still to do and still matters; the drive
// out always does. So a restart with the dynamite saved does not send the player back for the
// pliers and the red key it came from.
Marks stillNeeded(const Marks& done) {
    Marks needed{};
    needed[Drive] = true;
    for (size_t i = kSteps; i-- > 0;) {
        if (done[i] || !needed[i]) continue;
        for (Step need : kRoute[i].needs) needed[need] = true;
    }
    return needed;
}

// The earliest step still to do among `target` and everything it waits on: the first thing the
// player can do on the way to it.
Step firstStepTowards(Step target, const Marks& done) {
    Marks wanted{};
    wanted[target] = true;
    for (size_t i = target + 1; i-- > 0;) {
        if (!wanted[i] || done[i]) continue;
        for (Step need : kRoute[i].needs) wanted[need] = true;
    }
    for (size_t i = 0; i < kSteps; ++i)
        if (wanted[i] && !done[i]) return static_cast<Step>(i);
    return target;
}

} // namespace

// The line follows the story where the player has taken it: the target is the first step still
// to do past the furthest step done, and the line names the first thing on the way to it. A step
// left behind that still matters comes back when the route reaches a step that needs it.
std::string GoalHint::next(const SettingsStore& s) {
    Marks done{};
    size_t furthest = 0; // one past the furthest step done
    for (size_t i = 0; i < kSteps; ++i) {
        done[i] = reached(kRoute[i], s);
        if (done[i]) furthest = i + 1;
    }
    const Marks needed = stillNeeded(done);
    Step target = Drive;
    for (size_t i = furthest; i < kSteps; ++i) {
        if (done[i] || !needed[i]) continue;
        target = static_cast<Step>(i);
        break;
    }
    return say(firstStepTowards(target, done), s);
}

std::vector<GoalHint::RouteStep> GoalHint::route() {
    std::vector<RouteStep> out;
    for (const Goal& goal : kRoute) {
        RouteStep step{goal.hint, {goal.by.begin(), goal.by.end()}, {}, {}};
        for (Step need : goal.needs) step.needs.push_back(need);
        out.push_back(std::move(step));
    }
    out[Note].instead = {kNoteAgain};
    out[Wheels].instead = wheelsHints();
    return out;
}

void GoalHint::onEnable() { update(); }

void GoalHint::update() {
    std::string hint = next(store());
    if (line->text != hint) line->text = hint;
}

void GoalHint::describe(Fields<GoalHint>& f) { f.ref("line", &GoalHint::line); }

} // namespace gk

GK_COMPONENT(GoalHint)
