#include "progress/GoalHint.h"

#include "areas/CarTrigger.h"
#include "areas/GarageTrigger.h"
#include "areas/HouseInEight.h"
#include "areas/HouseIntwo.h"
#include "engine/Registry.h"
#include "engine/SettingsStore.h"
#include "puzzles/CodeDoor.h"
#include "puzzles/DinamiteTrigger.h"
#include "puzzles/DoorScript.h"
#include "puzzles/HummerTriggerDoor.h"
#include "puzzles/LighterTrigger.h"

#include <array>

namespace gk {

namespace {

bool isTrue(const SettingsStore& s, const char* key) { return s.getText(key) == "true"; }
bool isOne(const SettingsStore& s, const char* key) { return s.getInt(key) == 1; }

bool exploded(const SettingsStore& s) { return isTrue(s, "explosed"); }
bool dinamitePlaced(const SettingsStore& s) { return isTrue(s, "DinamiteInstalled") || exploded(s); }
bool hasDinamite(const SettingsStore& s) { return DinamiteTrigger::hadDinamite || dinamitePlaced(s); }
bool hasRedKey(const SettingsStore& s) { return HouseInEight::RedKey || hasDinamite(s); }
bool hasPliers(const SettingsStore& s) { return HouseIntwo::Pliers || hasRedKey(s); }
bool carRepaired(const SettingsStore& s) { return CarTrigger::remonted || isTrue(s, "CarFixed"); }
bool inGarage(const SettingsStore& s) { return isTrue(s, "garageScreamer") || carRepaired(s); }
bool wallBroken(const SettingsStore& s) { return isOne(s, "broken") || CarTrigger::key; }
bool caseHammer(const SettingsStore& s) { return isOne(s, "hammer") || wallBroken(s); }
bool powerCut(const SettingsStore& s) { return isOne(s, "electroDisabled") || caseHammer(s); }
// The typed code and the roof's hammer live for a run only: a continued game counts them from
// what came of them (house six's wall or its car key; the power cut behind the boarded door).
bool codeTyped(const SettingsStore& s) { return CodeDoor::doorKey || wallBroken(s); }
bool roofHammer(const SettingsStore& s) { return HummerTriggerDoor::Hammer || powerCut(s); }

struct Goal {
    const char* hint;                      // what the line says until the goal is reached
    bool (*reached)(const SettingsStore&); // whether it has been
};

// The route, in the order the village asks for it.
const std::array<Goal, 14> kRoute{{
    {"Find the key to the houses", [](const SettingsStore&) { return DoorScript::doorKey; }},
    {"The code is written somewhere in the village", codeTyped},
    {"Find pliers to cut the wire on a door", hasPliers},
    {"Find a lighter", [](const SettingsStore&) { return LighterTrigger::ligher; }},
    {"Find the red key", hasRedKey},
    {"Find the dynamite", hasDinamite},
    {"A hammer lies up on a roof", roofHammer},
    {"Cut the power", powerCut},
    {"Take the hammer from its case", caseHammer},
    {"Break the wall in the code-lock house", wallBroken},
    {"Find the car key", [](const SettingsStore&) { return CarTrigger::key; }},
    {"Place the dynamite at the rocks", dinamitePlaced},
    {"Light the dynamite", exploded},
    {"Get into the garage", inGarage},
}};

std::string wheelsHint(const SettingsStore& s) {
    static const std::array<const char*, 4> kMissing{
        "Four wheels are missing", "Three wheels are missing", "Two wheels are missing", "One wheel is missing"};
    long long taken = GarageTrigger::savedCount(s);
    if (taken > 3) taken = 3;  // the car counts itself repaired past three; the flag may lag a frame
    return kMissing[static_cast<size_t>(taken)];
}

} // namespace

std::string GoalHint::next(const SettingsStore& s) {
    for (const Goal& goal : kRoute)
        if (!goal.reached(s)) return goal.hint;
    if (!carRepaired(s)) return wheelsHint(s);
    return "Drive out through the gate";
}

void GoalHint::onEnable() { update(); }

void GoalHint::update() {
    std::string hint = next(store());
    if (line->text != hint) line->text = hint;
}

void GoalHint::describe(Fields<GoalHint>& f) {
    f.ref("line", &GoalHint::line);
}

} // namespace gk

GK_COMPONENT(GoalHint)
