/*
 * Checks that clips move an object's transform as asked, both through a state machine with
 * parameters and through a plain clip player. The scenes are JSON put together from the same three
 * clips, with parameters and layers given by each test. A test sets parameters or plays a state,
 * steps frames of a chosen length, then reads back the state's name, its normalised time and the
 * pose. Parameters act at the next frame, while playing a state or restarting a clip poses the
 * object at once.
 */
#include "engine/Animation.h"
#include "engine/AnimationController.h"
#include "engine/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A hinge that swings its yaw 0 -> 90 degrees in one second ("Open") and back ("Close"), and
// a looping "Sway" of two seconds moving it along x.
const char* kClips = R"(
  "clips": [
    {"name": "Open", "length": 1, "tracks": [{"property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]},
    {"name": "Close", "length": 1, "tracks": [{"property": "rotation", "keys": [[0, 0, 90, 0], [1, 0, 0, 0]]}]},
    {"name": "Sway", "length": 2, "loop": true, "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [2, 2, 0, 0]]}]}
  ])";

// Both arguments are whole JSON arrays, pasted in as text. The result is the bare array of
// objects; a scene file needs it wrapped under "objects", as the test of load errors does.
std::string controllerScene(const std::string& parameters, const std::string& layers) {
    return std::string(R"([{"id": "hinge", "components": [{"type": "AnimationController", )") + kClips +
           R"(, "parameters": )" + parameters + R"(, "layers": )" + layers + "}]}]";
}

// A parameter without a "kind" is a bool, so "isOpen" goes with setBool and the other two with
// setTrigger.
const char* kDoorParameters =
    R"([{"name": "isOpen"}, {"name": "Slam", "kind": "trigger"}, {"name": "Knock", "kind": "trigger"}])";

// "Shut" has no clip and leaves the pose where it was. Two transitions lead from "Opening" to
// "Closing" and either one is enough. Nothing leaves "Shut" on Slam, which the tests of waiting
// triggers depend on.
const char* kDoorLayers = R"([{"name": "Base", "defaultState": "Shut", "states": [
    {"name": "Shut"}, {"name": "Opening", "clip": "Open"}, {"name": "Closing", "clip": "Close"},
    {"name": "Swaying", "clip": "Sway"}],
  "transitions": [
    {"from": "Shut", "to": "Opening", "when": [{"parameter": "isOpen"}]},
    {"from": "Opening", "to": "Closing", "when": [{"parameter": "isOpen", "value": false}]},
    {"from": "Opening", "to": "Closing", "when": [{"parameter": "Slam"}]},
    {"from": "Closing", "to": "Shut", "onEnd": true},
    {"from": "any", "to": "Swaying", "when": [{"parameter": "Knock"}]},
    {"from": "Swaying", "to": "Shut", "when": [{"parameter": "Slam"}]}]}])";

// TEST_F takes the fixture's name as the suite's name, so this shares its name with the engine's
// class; the component has to be written with `gk::` throughout.
struct AnimationController : ::testing::Test {
    gk::test::TestWorld world;
    // The reference belongs to the fixture's world and holds until another scene is opened.
    gk::AnimationController& open(const std::string& parameters = kDoorParameters,
                                  const std::string& layers = kDoorLayers) {
        world.open(controllerScene(parameters, layers));
        return world.component<gk::AnimationController>("hinge");
    }
    // "Open" and "Close" move only the rotation and "Sway" only the position, so yaw and x tell
    // which clip is at work even when two run together.
    float yaw() { return world.object("hinge").transform().localEulerAngles().y; }
    float x() { return world.object("hinge").transform().localPosition.x; }
};

} // namespace

TEST_F(AnimationController, StartsInItsDefaultStateAndFollowsABool) {
    auto& c = open();
    world.frames(3, 0.1f);
    EXPECT_EQ(c.currentState(), "Shut");
    c.setBool("isOpen", true);
    // The first of these frames both takes the transition and advances the new clip, so five
    // frames give the full 0.5 s and 45 degrees.
    world.frames(5, 0.1f);
    EXPECT_EQ(c.currentState(), "Opening");
    EXPECT_NEAR(yaw(), 45.0f, 0.5f) << "five frames of 0.1 s into a one-second clip";
    c.setBool("isOpen", false);
    world.frames(1, 0.1f);
    EXPECT_EQ(c.currentState(), "Closing");
}

TEST_F(AnimationController, NormalisedTimeRunsPastOneAndHoldsTheLastPose) {
    auto& c = open();
    c.setBool("isOpen", true);
    world.frames(1, 0.25f);
    EXPECT_NEAR(c.normalizedTime(), 0.25f, 1e-4f);
    // Six frames of 0.25 s make 1.5 s of a one-second clip: the time goes on counting to 1.5 while
    // the pose stops at 90 degrees.
    world.frames(5, 0.25f);
    EXPECT_NEAR(c.normalizedTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(yaw(), 90.0f, 0.01f) << "a clip that does not loop holds its last pose";
    EXPECT_EQ(c.normalizedTime(7), -1.0f) << "no such layer";
}

TEST_F(AnimationController, ALoopingStateWrapsItsPoseButCountsItsLoops) {
    auto& c = open();
    c.play("Swaying");
    world.frames(5, 0.1f); // 0.5 s into a 2 s loop
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    // 25 frames make 2.5 s: 2.5 / 2 is 1.25 loops, and the pose is that of 0.5 s into the second
    // loop, so x is 0.5 once more.
    world.frames(20, 0.1f); // 2.5 s
    EXPECT_NEAR(c.normalizedTime(), 1.25f, 1e-3f);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
}

TEST_F(AnimationController, ATriggerWaitsUntilATransitionTakesIt) {
    auto& c = open();
    c.setTrigger("Slam"); // nothing leaves "Shut" on Slam
    world.frames(4, 0.1f);
    EXPECT_EQ(c.currentState(), "Shut");
    EXPECT_TRUE(c.isTriggerSet("Slam")) << "still set: no transition has used it";
    c.setBool("isOpen", true);
    // A layer takes one transition a frame. Slam is already set and could leave "Opening", yet
    // that state lasts until the next frame.
    world.frames(1, 0.1f);
    EXPECT_EQ(c.currentState(), "Opening");
    world.frames(1, 0.1f);
    EXPECT_EQ(c.currentState(), "Closing") << "the waiting trigger slams the opening door";
    EXPECT_FALSE(c.isTriggerSet("Slam")) << "taken by the transition";
}

TEST_F(AnimationController, OneTriggerIsTakenByOneTransitionOnly) {
    auto& c = open();
    c.setTrigger("Knock");
    world.frames(1, 0.1f);
    EXPECT_EQ(c.currentState(), "Swaying");
    c.setTrigger("Slam");
    world.frames(1, 0.1f);
    EXPECT_EQ(c.currentState(), "Shut");
    c.setBool("isOpen", true);
    // Two frames, because a Slam left over would close the door only on the second, as in the test
    // before.
    world.frames(2, 0.1f);
    EXPECT_EQ(c.currentState(), "Opening") << "the slam went into leaving Swaying, none is left to close the door";
}

TEST_F(AnimationController, AnAnyStateTransitionLeavesEveryStateButDoesNotReenterItsOwn) {
    auto& c = open();
    // Playing the state by name puts the layer there directly, so each start is tried without
    // walking the transitions that lead to it.
    for (const char* state : {"Shut", "Opening", "Closing"}) {
        c.play(state);
        c.setTrigger("Knock");
        world.frames(1, 0.1f);
        EXPECT_EQ(c.currentState(), "Swaying") << "from " << state;
    }
    // "Swaying" has run one frame since the last knock in the loop. Four more and the one below
    // make six, or 0.6 s of a 2 s clip: 0.3. A restart would read 0.05.
    world.frames(4, 0.1f);
    c.setTrigger("Knock");
    world.frames(1, 0.1f);
    EXPECT_NEAR(c.normalizedTime(), 0.3f, 1e-3f) << "Swaying is not restarted by another knock";
    EXPECT_TRUE(c.isTriggerSet("Knock")) << "and the knock is not used up";
}

TEST_F(AnimationController, AnEndTransitionWaitsForTheClipsEnd) {
    auto& c = open();
    c.play("Closing");
    world.frames(9, 0.1f);
    EXPECT_EQ(c.currentState(), "Closing");
    // 0.9 s was short of the end and 1.1 s is past it. The check steps over 1.0 itself, where
    // adding up tenths might land on either side.
    world.frames(2, 0.1f);
    EXPECT_EQ(c.currentState(), "Shut");
    EXPECT_NEAR(yaw(), 0.0f, 0.01f);
}

TEST_F(AnimationController, PlayingAStateByNameCutsToItsStart) {
    auto& c = open();
    c.play("Opening");
    EXPECT_EQ(c.currentState(), "Opening");
    // No frame has run since play(), so the state and its zero time come from the call itself.
    EXPECT_EQ(c.normalizedTime(), 0.0f);
    world.frames(10, 0.1f);
    // The pose is read with no frame in between: "Closing" begins at 90 degrees.
    c.play("Closing");
    EXPECT_NEAR(yaw(), 90.0f, 0.01f) << "the new state's first pose at once";
}

TEST_F(AnimationController, ACrossFadeBlendsFromTheHeldPose) {
    // The layer names no default state, so it begins in the first one listed, "Shut".
    auto& c = open(kDoorParameters, R"([{"states": [{"name": "Shut"}, {"name": "Opening", "clip": "Open"}],
        "transitions": [{"from": "Shut", "to": "Opening", "when": [{"parameter": "Slam"}], "fade": 0.5}]}])");
    c.setTrigger("Slam");
    world.frames(1, 0.25f);
    EXPECT_TRUE(c.inTransition());
    // The clip is at 0.25 s (22.5 degrees) and the fade half-way from the shut pose (0).
    EXPECT_NEAR(yaw(), 11.25f, 0.3f);
    // Half a second has now passed since the transition, the whole length of the fade, so the
    // clip's own 45 degrees show unmixed.
    world.frames(1, 0.25f);
    EXPECT_FALSE(c.inTransition());
    EXPECT_NEAR(yaw(), 45.0f, 0.3f);
}

TEST_F(AnimationController, AnUnknownParameterDoesNothingAndIsLoggedOnce) {
    auto& c = open();
    auto& log = world.engine().log();
    // Ten wrong calls here and one below must leave three lines, one for each different mistake; a
    // fault repeated every frame would otherwise flood the log.
    for (int i = 0; i < 5; ++i) {
        c.setTrigger("Open"); // a clip's name, not a parameter
        c.setBool("isOpn", true);
        world.frames(1, 0.1f);
    }
    c.setTrigger("isOpen"); // a bool set as a trigger
    EXPECT_EQ(c.currentState(), "Shut");
    int lines = 0;
    for (const auto& line : log.lines())
        if (line.text.find("AnimationController on hinge") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(log.contains("no parameter \"Open\""));
    EXPECT_TRUE(log.contains("no parameter \"isOpn\""));
    EXPECT_TRUE(log.contains("setTrigger on \"isOpen\", which is a bool"));
    // Setting a trigger on a bool is refused, not taken as true.
    EXPECT_FALSE(c.getBool("isOpen"));
}

// Each layer keeps its own state and time. After 0.5 s the one-second clip is at 0.5 and the
// two-second one at 0.25, and since they drive different properties both poses show in full.
TEST_F(AnimationController, LayersRunSideBySide) {
    auto& c = open(kDoorParameters, R"([
        {"name": "Door", "states": [{"name": "Opening", "clip": "Open"}]},
        {"name": "Body", "states": [{"name": "Swaying", "clip": "Sway"}]}])");
    world.frames(5, 0.1f);
    EXPECT_EQ(c.currentState(1), "Swaying");
    EXPECT_NEAR(c.normalizedTime(0), 0.5f, 1e-3f);
    EXPECT_NEAR(c.normalizedTime(1), 0.25f, 1e-3f);
    EXPECT_NEAR(yaw(), 45.0f, 0.5f);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
}

TEST_F(AnimationController, MistakesInItsDataAreLoadErrorsNamingTheField) {
    struct Case {
        const char* what;
        std::string layers;
        const char* fragment;
    };
    // Every fragment is the part of the message that tells this mistake from the others. A
    // transition from "any" with neither a condition nor "onEnd" is refused at load, since it
    // would hold in each frame.
    const Case cases[] = {
        {"unknown target", R"([{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "onEnd": true}]}])",
         "unknown state \"B\""},
        {"unknown key", R"([{"states": [{"name": "A", "speeed": 2}]}])", "unknown key \"speeed\""},
        {"no states", R"([{"name": "Empty"}])", "needs at least one state"},
        {"unconditional any", R"([{"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A"}]}])",
         "taken every frame"},
        {"bad default", R"([{"defaultState": "Z", "states": [{"name": "A"}]}])", "no state \"Z\""},
    };
    for (const auto& c : cases) {
        // A new world for each case, hiding the fixture's own, so that one failed load cannot
        // colour the next.
        gk::test::TestWorld world;
        world.write("Bad.json", "{\"objects\": " + controllerScene("[]", c.layers) + "}");
        world.build({"Bad.json"});
        auto& engine = world.start();
        std::string error;
        EXPECT_FALSE(engine.openScene("Bad", error)) << c.what;
        // The message must name the field as well as the mistake, so whoever edits the scene can
        // find the place.
        EXPECT_NE(error.find("layers"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ClipPlayer, AClipAskedForEveryFramePlaysOnceAndHoldsItsEnd) {
    gk::test::TestWorld world;
    world.open(std::string(R"([{"id": "hinge", "components": [{"type": "ClipPlayer", )") + kClips + "}]}]");
    auto& player = world.component<gk::ClipPlayer>("hinge");
    auto& hinge = world.object("hinge").transform();
    // 1.5 s of asking for a one-second clip. While it plays, and after it has ended, play() with
    // the same name changes nothing; on the fifth frame the clip is at 0.5 s, or 45 degrees.
    for (int i = 0; i < 15; ++i) {
        player.play("Open");
        world.frames(1, 0.1f);
        if (i == 4) { EXPECT_NEAR(hinge.localEulerAngles().y, 45.0f, 0.5f) << "not restarted while playing"; }
    }
    EXPECT_NEAR(hinge.localEulerAngles().y, 90.0f, 0.01f) << "held open, not started again";
    EXPECT_FALSE(player.isPlaying());
    // The name is kept after the end, and that is how play() knows the clip has already been
    // shown.
    EXPECT_EQ(player.currentClip(), "Open");
    // restart() rewinds even the clip being held, where play() would leave it at its end.
    player.restart("Open");
    EXPECT_NEAR(hinge.localEulerAngles().y, 0.0f, 0.01f);
    EXPECT_TRUE(player.isPlaying("Open"));
    player.play("Close");
    EXPECT_NEAR(hinge.localEulerAngles().y, 90.0f, 0.01f) << "another clip starts at once";
}
