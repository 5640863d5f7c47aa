#include "progress/GoalHint.h"

#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "state/Facts.h"

#include <array>

namespace gk {

namespace {

bool exploded(const SettingsStore& s) { return fact::exploded.in(s); }
bool dinamitePlaced(const SettingsStore& s) { return fact::dinamitePlaced.in(s) || exploded(s); }
bool hasDinamite(const SettingsStore& s) { return fact::dinamiteHeld || dinamitePlaced(s); }
bool hasRedKey(const SettingsStore& s) { return fact::redKey || hasDinamite(s); }
bool hasPliers(const SettingsStore& s) { return fact::pliers || hasRedKey(s); }
bool carRepaired(const SettingsStore& s) { return fact::carRepaired || fact::carFixed.in(s); }
bool inGarage(const SettingsStore& s) { return fact::garageScare.in(s) || carRepaired(s); }
bool wallBroken(const SettingsStore& s) { return fact::wallBroken.in(s) || fact::carKey; }
bool caseHammer(const SettingsStore& s) { return fact::caseHammer.in(s) || wallBroken(s); }
bool powerCut(const SettingsStore& s) { return fact::powerCut.in(s) || caseHammer(s); }
// The typed code and the roof's hammer live for a run only: a continued game counts them from
// what came of them (house six's wall or its car key; the power cut behind the boarded door).
bool codeTyped(const SettingsStore& s) { return fact::codeTyped || wallBroken(s); }
// The note is read for this load's code: every load draws a new one.
bool noteRead(const SettingsStore& s) { return fact::codeKnown || codeTyped(s); }
bool roofHammer(const SettingsStore& s) { return fact::roofHammer || powerCut(s); }

struct Goal {
    const char* hint;                      // what the line says until the goal is reached
    bool (*reached)(const SettingsStore&); // whether it has been
};

// The route, in the order the village asks for it.
const std::array<Goal, 15> kRoute{{
    {"Find the door key: the kitchen of house one", [](const SettingsStore&) { return bool(fact::doorKey); }},
    {"The safe's code is written on a note: the study of house three", noteRead},
    {"Type the code at the safe: the study of house four", codeTyped},
    {"Find pliers: the workshop of house seven, behind its back-room door", hasPliers},
    {"Find a lighter: the workbench of house seven", [](const SettingsStore&) { return bool(fact::lighterHeld); }},
    {"Find the red key: the bedroom of house two", hasRedKey},
    {"Find the dynamite: the storeroom of house eight", hasDinamite},
    {"A hammer lies on the shed roof: the ladder in the south-west corner", roofHammer},
    {"Cut the power: the hatch on the north side of house four", powerCut},
    {"Take the hammer from its case: the cellar of house four", caseHammer},
    {"Break the wall in house six, the code-lock house", wallBroken},
    {"Find the car key: behind the wall in house six", [](const SettingsStore&) { return bool(fact::carKey); }},
    {"Place the dynamite at the rocks: the gap in the yard fence", dinamitePlaced},
    {"Light the dynamite at the rocks", exploded},
    {"Get into the garage: beyond the rocks", inGarage},
}};

std::string wheelsHint(const SettingsStore& s) {
    static const std::array<const char*, 4> kMissing{
        "Four wheels are missing: in the yard and the street", "Three wheels are missing: in the yard and the street",
        "Two wheels are missing: in the yard and the street", "One wheel is missing: in the yard or the street"};
    long long taken = fact::wheelsSoFar(s);
    if (taken > 3) taken = 3; // the car counts itself repaired past three; the flag may lag a frame
    return kMissing[static_cast<size_t>(taken)];
}

// A note read in an earlier load holds a code that is gone.
const char* const kNoteAgain = "Lock reset: read the note again in house three";

} // namespace

std::string GoalHint::next(const SettingsStore& s) {
    for (const Goal& goal : kRoute) {
        if (goal.reached(s)) continue;
        if (goal.reached == noteRead && fact::codeNoteRead.in(s)) return kNoteAgain;
        return goal.hint;
    }
    if (!carRepaired(s)) return wheelsHint(s);
    return "Drive out: the car in the garage, then the north gate";
}

void GoalHint::onEnable() { update(); }

void GoalHint::update() {
    std::string hint = next(store());
    if (line->text != hint) line->text = hint;
}

void GoalHint::describe(Fields<GoalHint>& f) { f.ref("line", &GoalHint::line); }

} // namespace gk

GK_COMPONENT(GoalHint)
