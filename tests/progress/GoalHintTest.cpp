/*
 * Checks the line that tells the player what to do next, worked out from two sources: shared
 * in-memory flags and values in the engine's store. The first test is a table of story states,
 * each set up in its own engine and passed straight to the static GoalHint::next(). The second
 * runs the component in a scene and sees that its Text follows a flag changed between frames. A
 * new story step or a reworded hint means changing the table as well, since the lines are compared
 * whole.
 */
#include "progress/GoalHint.h"

#include "engine/Registry.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One state of the story and the line expected for it. Rows are filled by position, so a row that
// needs only store integers still gives empty braces for the flags and texts before them. Whatever
// a row leaves out keeps its starting value, which is how the restart rows express a forgotten
// flag.
struct Case {
    const char* state;                                      // what the player has done, for the failure message
    // Registry names, not store keys. The roof's hammer is the flag HummerTriggerDoor.Hammer,
    // while the one from the case is the store integer "hammer"; mixing them up asks for a
    // different step.
    std::vector<std::string> flags;                         // shared flags set true
    // The text has to match exactly: "explosed" stored as "True" does not count as done, and that
    // row still sends the player to the shed roof.
    std::vector<std::pair<std::string, std::string>> texts; // store texts
    // Exact here too: "electroDisabled" at 2 leaves the power step open. "wheels_taken" has one
    // bit per wheel, and bit 2 is the one in the street. With 0b1011 and a count of 3 the missing
    // bit is 2, so the line says the street. With 0b0100 and a count of 2 the two disagree, and
    // the line names both places.
    std::vector<std::pair<std::string, long long>> ints;    // store integers
    const char* hint;
};

// By the name scenarios use, as a scenario's `flag NAME true` sets it.
void setFlag(const std::string& name) {
    // A name the registry does not know gives null. The ASSERT leaves only this function, which
    // has to return void for it, so the calling row goes on and will probably report a wrong hint
    // as well; the failure printed here is the one to follow.
    const gk::SharedFlagInfo* flag = gk::Registry::get().shared(name);
    ASSERT_NE(flag, nullptr) << name;
    // set() answers with an error text, empty when the value was accepted.
    EXPECT_EQ(flag->set(gk::Value::of(true)), "") << name;
}

// The flags of the route from the door key up to the dynamite, in the order the first rows of the
// table add them. The spelling must be the registry's letter for letter, "LighterTrigger.ligher"
// included, or setFlag() fails.
const std::vector<std::string> kToDinamite{"DoorScript.doorKey",  "CodeDoor.doorKey",
                                           "HouseIntwo.Pliers",   "LighterTrigger.ligher",
                                           "HouseInEight.RedKey", "DinamiteTrigger.hadDinamite"};

// Takes the first list by value and returns the longer copy, so kToDinamite stays as it is and the
// lists can be built on one another.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The rows first walk the route in order, then go through restarts, then through steps done out of
// order. Two rows with the lighter missing show how the last group works: with the red key in hand
// the line goes on to the dynamite, but once the dynamite is placed and has to be lit, it comes
// back for the lighter. When adding a row, set no more than the state needs, so that it shows
// which fact decides the line.
TEST(GoalHint, NamesTheNextStepFromWhereTheStoryStands) {
    // This is the roof's hammer, which moves the line on to cutting the power. The steps after it,
    // up to the broken wall, are store integers and are given row by row.
    const auto hammer = plus(kToDinamite, {"HummerTriggerDoor.Hammer"});
    // Has the car key without the power, the case's hammer or the wall in the store. The rows that
    // use it still go on to the rocks, so the key alone has to stand for the steps that led to it.
    const auto carKey = plus(hammer, {"CarTrigger.key"});
    // The wheel rows turn the count into what is left of four: 1 gives "Three wheels are missing",
    // 3 gives "One wheel is missing". Two different facts mark the car as repaired, the flag
    // CarTrigger.remonted and the stored text CarFixed, and both lead to driving out. Without the
    // car key even CarFixed and four wheels do not: that row goes back to the note with the safe's
    // code, the way to the key.
    const std::vector<Case> cases{
        {"an empty save", {}, {}, {}, "Find the door key: the kitchen of house one"},
        {"the door key",
         {"DoorScript.doorKey"},
         {},
         {},
         "The safe's code is written on a note: the study of house three"},
        {"the code typed",
         {"DoorScript.doorKey", "CodeDoor.doorKey"},
         {},
         {},
         "Find pliers: the workshop of house seven, behind its back-room door"},
        {"the pliers",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "HouseIntwo.Pliers"},
         {},
         {},
         "Find a lighter: the workbench of house seven"},
        {"the lighter",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "HouseIntwo.Pliers", "LighterTrigger.ligher"},
         {},
         {},
         "Find the red key: the bedroom of house two"},
        {"the red key",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "HouseIntwo.Pliers", "LighterTrigger.ligher",
          "HouseInEight.RedKey"},
         {},
         {},
         "Find the dynamite: the storeroom of house eight"},
        {"the dynamite", kToDinamite, {}, {}, "A hammer lies on the shed roof: the ladder in the south-west corner"},
        {"the hammer on the roof", hammer, {}, {}, "Cut the power: the hatch on the north side of house four"},
        {"the power cut",
         hammer,
         {},
         {{"electroDisabled", 1}},
         "Take the sledge from its case: the cellar of house four"},
        {"the power cut with a number other than 1",
         hammer,
         {},
         {{"electroDisabled", 2}},
         "Cut the power: the hatch on the north side of house four"},
        {"the case's hammer",
         hammer,
         {},
         {{"electroDisabled", 1}, {"hammer", 1}},
         "Break the wall in house six, the code-lock house"},
        {"the wall broken",
         hammer,
         {},
         {{"electroDisabled", 1}, {"hammer", 1}, {"broken", 1}},
         "Find the car key: behind the wall in house six"},
        {"the car key", carKey, {}, {}, "Place the dynamite at the rocks: the gap in the yard fence"},
        {"the dynamite placed", carKey, {{"DinamiteInstalled", "true"}}, {}, "Light the dynamite at the rocks"},
        {"the rocks blown up",
         carKey,
         {{"DinamiteInstalled", "true"}, {"explosed", "true"}},
         {},
         "Get into the garage: beyond the rocks"},
        {"the scare",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {},
         "Four wheels are missing: in the yard and the street"},
        {"one wheel",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 1}},
         "Three wheels are missing: in the yard and the street"},
        {"three wheels",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 3}},
         "One wheel is missing: in the yard or the street"},
        // The line names where the wheels still missing lie, by the record of which were taken:
        // the third wheel lies in the street, the others in the yard.
        {"the yard's three wheels",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 3}, {"wheels_taken", 0b1011}},
         "One wheel is missing: in the street"},
        {"the street's wheel and two of the yard's",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 3}, {"wheels_taken", 0b0111}},
         "One wheel is missing: in the yard"},
        {"the street's wheel first",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 1}, {"wheels_taken", 0b0100}},
         "Three wheels are missing: in the yard"},
        {"two of the yard's wheels",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 2}, {"wheels_taken", 0b0011}},
         "Two wheels are missing: in the yard and the street"},
        {"a count the record does not bear out",
         carKey,
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 2}, {"wheels_taken", 0b0100}},
         "Two wheels are missing: in the yard and the street"},
        {"the car repaired",
         plus(carKey, {"CarTrigger.remonted"}),
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {{"wheels_count", 4}},
         "Drive out: the car in the garage, then the north gate"},
        {"the car repaired in an earlier run",
         carKey,
         {{"explosed", "true"}, {"CarFixed", "true"}},
         {},
         "Drive out: the car in the garage, then the north gate"},
        // A restart keeps the saved items and forgets the in-memory flags: the player is not sent
        // back for the pliers and the red key that the saved dynamite came from.
        {"a restart with the dynamite saved",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite"},
         {},
         {},
         "A hammer lies on the shed roof: the ladder in the south-west corner"},
        {"a restart after the rocks",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "LighterTrigger.ligher", "HummerTriggerDoor.Hammer",
          "CarTrigger.key"},
         {{"explosed", "true"}},
         {},
         "Get into the garage: beyond the rocks"},
        // The boarded door before the hammer case shuts again at each load: with the power cut
        // saved and the case's hammer not taken, the roof's hammer is needed once more.
        {"a restart with the power cut",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite"},
         {},
         {{"electroDisabled", 1}},
         "A hammer lies on the shed roof: the ladder in the south-west corner"},
        {"the roof's hammer taken again after it",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite", "HummerTriggerDoor.Hammer"},
         {},
         {{"electroDisabled", 1}},
         "Take the sledge from its case: the cellar of house four"},
        // So does the veranda's code door: the car key behind the broken wall needs the code again.
        {"a restart with the wall broken",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite"},
         {{"codeNoteRead", "true"}},
         {{"electroDisabled", 1}, {"hammer", 1}, {"broken", 1}},
         "Lock reset: read the note again in house three"},
        {"the note read again after it",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite", "GetPass.codeKnown"},
         {{"codeNoteRead", "true"}},
         {{"electroDisabled", 1}, {"hammer", 1}, {"broken", 1}},
         "Type the code at the safe: the study of house four"},
        {"a restart with the car key",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite", "CarTrigger.key"},
         {},
         {},
         "Place the dynamite at the rocks: the gap in the yard fence"},
        {"a restart in the jail",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite", "CarTrigger.key"},
         {{"explosed", "true"}, {"garageScreamer", "true"}},
         {},
         "Four wheels are missing: in the yard and the street"},
        // Steps done out of the route's order: the line goes on from the furthest step done and
        // comes back for a step left behind only when a step that needs it is next.
        {"the note read before the door key",
         {"GetPass.codeKnown"},
         {},
         {},
         "Type the code at the safe: the study of house four"},
        {"the code typed before the door key",
         {"GetPass.codeKnown", "CodeDoor.doorKey"},
         {},
         {},
         "Find the door key: the kitchen of house one"},
        {"the roof's hammer first",
         {"HummerTriggerDoor.Hammer"},
         {},
         {},
         "Cut the power: the hatch on the north side of house four"},
        {"the note skipped on the way to the red key",
         {"DoorScript.doorKey", "HouseIntwo.Pliers", "LighterTrigger.ligher"},
         {},
         {},
         "Find the red key: the bedroom of house two"},
        {"the lighter left on the workbench",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "HouseIntwo.Pliers", "HouseInEight.RedKey"},
         {},
         {},
         "Find the dynamite: the storeroom of house eight"},
        {"the lighter still left when the dynamite is placed",
         {"DoorScript.doorKey", "CodeDoor.doorKey", "DinamiteTrigger.hadDinamite", "CarTrigger.key"},
         {{"DinamiteInstalled", "true"}},
         {{"electroDisabled", 1}, {"hammer", 1}, {"broken", 1}},
         "Find a lighter: the workbench of house seven"},
        {"the case's hammer taken before the code",
         {"HummerTriggerDoor.Hammer"},
         {},
         {{"electroDisabled", 1}, {"hammer", 1}},
         "The safe's code is written on a note: the study of house three"},
        {"the dynamite placed before the roof's hammer",
         kToDinamite,
         {{"DinamiteInstalled", "true"}},
         {},
         "Light the dynamite at the rocks"},
        {"the rocks and the wheels before the car key",
         {"DoorScript.doorKey", "LighterTrigger.ligher", "DinamiteTrigger.hadDinamite"},
         {{"explosed", "true"}, {"garageScreamer", "true"}, {"CarFixed", "true"}},
         {{"wheels_count", 4}},
         "The safe's code is written on a note: the study of house three"},
        {"the door key no longer needed",
         {"LighterTrigger.ligher", "CarTrigger.key"},
         {{"explosed", "true"}},
         {},
         "Get into the garage: beyond the rocks"},
        {"a stored text other than true",
         kToDinamite,
         {{"explosed", "True"}},
         {},
         "A hammer lies on the shed roof: the ladder in the south-west corner"},
    };
    // Rows rely on starting clean. "The code typed before the door key" expects to be sent for the
    // door key, though many rows above it have set that flag, so the flags must be false again
    // when a row begins.
    for (const Case& c : cases) {
        gk::test::TestWorld world;
        // A scene without objects, so no component can change a flag or a stored value behind the
        // row's back.
        world.write("Empty.json", "{\"objects\": []}");
        world.build({"Empty.json"});
        // The engine has to be started first: the store written to below belongs to it.
        gk::Engine& engine = world.start();
        for (const auto& f : c.flags) setFlag(f);
        for (const auto& [key, value] : c.texts) engine.store().setText(key, value);
        for (const auto& [key, value] : c.ints) engine.store().setInt(key, value);
        // Called without running a frame. Only the store is passed in; the flags reach next()
        // through the shared state that setFlag() wrote.
        EXPECT_EQ(gk::GoalHint::next(engine.store()), c.hint) << "after " << c.state;
    }
}

// Covers what the table leaves out: the component has to ask for the line again while the scene
// runs and write it to the Text.
TEST(GoalHint, LineFollowsTheFlagsInTheSameRun) {
    gk::test::TestWorld world;
    // The Text sits on the same object as the GoalHint, which still finds it through the id given
    // as "line".
    gk::Engine& engine = world.open(R"([{"id": "line", "components": [{"type": "RectTransform"}, {"type": "Text"},
        {"type": "GoalHint", "line": "line"}]}])");
    (void)engine;
    world.frames(1);
    EXPECT_EQ(world.component<gk::Text>("line").text, "Find the door key: the kitchen of house one");
    // Written directly instead of through the registry. The line expected next is the one the
    // table gives for the flag DoorScript.doorKey.
    gk::fact::doorKey = true;
    // A single frame has to be enough, with no reload and no event to announce the change.
    world.frames(1);
    EXPECT_EQ(world.component<gk::Text>("line").text, "The safe's code is written on a note: the study of house three");
}
