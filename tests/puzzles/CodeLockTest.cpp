// The code lock: the drawn code, the entry judged at four characters, the safe's panel, the
// code note's buttons and the note triggers.

#include "engine/Math.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "puzzles/Cat.h"
#include "puzzles/CodeDoor.h"
#include "puzzles/CodePanel.h"
#include "puzzles/GetPass.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VolumeWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using gk::vec3;

// The sign is a child of the panel and starts inactive, so the checks on it read its own active
// flag. The entry display and the note are separate top-level objects, which stay active when the
// panel hides.
const char* kPanel = R"([
  {"id": "panel", "components": [{"type": "CodePanel", "codeText": "entry", "Shit1": "note", "wrongSign": "wrong"}]},
  {"id": "entry", "components": [{"type": "Text"}]},
  {"id": "wrong", "parent": "panel", "active": false},
  {"id": "note", "components": [{"type": "Text"}]}
])";

struct PanelWorld {
    gk::test::TestWorld world;
    gk::CodePanel* panel = nullptr;

    PanelWorld() {
        world.open(kPanel);
        // All seven frames must pass before the panel is shown again: reactivated any earlier, it
        // would still have its own hide ahead of it and would vanish in the middle of an entry.
        world.frames(7); // it hides itself after 0.1 s; the safe shows it again
        world.object("panel").setActive(true);
        panel = &world.component<gk::CodePanel>("panel");
    }
    // Each item arrives in one frame, as one or more AddDigit calls before the frame runs.
    void type(const std::vector<std::vector<std::string>>& frames) {
        // An empty inner list still runs its frame, which lets a test wait one frame with no
        // input. Digits grouped in one list are all in the entry before the panel's next check, so
        // two 4s after 123 are judged as 12344 and not as 1234.
        for (const auto& digits : frames) {
            for (const std::string& d : digits) panel->AddDigit(d);
            world.frames(1);
        }
    }
    std::string shown() { return world.component<gk::Text>("entry").text; }
};

// The range is checked by sampling: 200 panels times 500 seeds give 100,000 draws over the 8,999
// values from 1000 to 9998, about 11 for each value if they are evenly spread, so both ends should
// turn up. The seeds are fixed, so each run repeats the same draws.
TEST(CodePanel, DrawsFourDigitCodesFrom1000To9998) {
    // Two hundred panels a load, reloaded under many seeds: about 100,000 draws.
    std::string objects = "[";
    for (int i = 0; i < 200; ++i) {
        std::string n = std::to_string(i);
        // A comma goes before each pair except the first, to keep the list valid. Each panel uses
        // one Text object, t0 for p0 and so on, as both its display and its note, since only
        // codeSequence1 is read here.
        objects += (i ? ", " : "") + std::string(R"({"id": "p)") + n +
                   R"(", "components": [{"type": "CodePanel", "codeText": "t)" + n + R"(", "Shit1": "t)" + n +
                   R"("}]}, {"id": "t)" + n + R"(", "components": [{"type": "Text"}]})";
    }
    gk::test::TestWorld world;
    world.open(objects + "]");
    std::set<int> seen;
    for (int seed = 1; seed <= 500; ++seed) {
        // The seed must be set before the scene opens, so that the codes drawn by this load follow
        // from it.
        gk::Random::seed(static_cast<std::uint64_t>(seed));
        std::string error;
        ASSERT_TRUE(world.engine().openScene(0, error)) << error;
        world.frames(1);
        for (int i = 0; i < 200; ++i) {
            const std::string& code = world.component<gk::CodePanel>("p" + std::to_string(i)).codeSequence1;
            ASSERT_EQ(code.size(), 4u) << code;
            seen.insert(std::stoi(code));
        }
    }
    // The set is ordered, so its first and last elements are the lowest and highest codes drawn.
    EXPECT_EQ(*seen.begin(), 1000);
    EXPECT_EQ(*seen.rbegin(), 9998) << "9999 never comes up, 9998 does";
}

TEST(CodePanel, WritesTheCodeOnTheNoteAndInTheLog) {
    PanelWorld w;
    const std::string& code = w.panel->codeSequence1;
    EXPECT_EQ(w.world.component<gk::Text>("note").text, code);
    EXPECT_TRUE(w.world.engine().log().contains(code));
}

TEST(CodePanel, HidesItsOwnObjectATenthOfASecondAfterStart) {
    gk::test::TestWorld world;
    world.open(kPanel);
    // The panel's clock starts with the first frame, so six frames give 5/60 = 0.083 s and the
    // seventh brings 6/60 = 0.1 s, the point where it hides.
    world.frames(6); // 0.083 s of frames after the first
    EXPECT_TRUE(world.object("panel").activeSelf());
    world.frames(1);
    EXPECT_FALSE(world.object("panel").activeSelf());
}

// The entry as it arrives frame by frame, against the code "1234".
struct EntryCase {
    const char* name;
    std::vector<std::vector<std::string>> frames;
    bool opens;
    const char* shownLast; // what the display shows after the last frame
    const char* keptAfter; // the entry left for the next frame
};

class Entries : public ::testing::TestWithParam<EntryCase> {};

// The code is replaced after the panel has drawn its own. The entry is judged once it has four or
// more characters, and the display keeps the judged text for that frame while the entry is
// emptied, which is why shownLast and keptAfter differ in those cases. Three digits stay below the
// limit, so both keep 123.
TEST_P(Entries, AreJudgedAtFourCharactersAndThenCleared) {
    const EntryCase& c = GetParam();
    PanelWorld w;
    w.panel->codeSequence1 = "1234";
    w.type(c.frames);
    EXPECT_EQ(gk::fact::codeTyped, c.opens);
    EXPECT_EQ(w.shown(), c.shownLast);
    EXPECT_EQ(w.panel->codeTextValue, c.keptAfter);
}

// Spaces count in the length, but the comparison drops them at the end only: a space and then 123
// is four characters and fails, while 1234 and a space is five characters and opens. In
// WrongThenRight the fourth 9 empties the entry, so the following 1234 is counted from zero.
INSTANTIATE_TEST_SUITE_P(
    CodePanel, Entries,
    ::testing::Values(
        EntryCase{"RightCodeOpensAndClears", {{"1"}, {"2"}, {"3"}, {"4"}}, true, "1234", ""},
        EntryCase{"WrongCodeShowsItsDigitsOneFrameAndClears", {{"1"}, {"2"}, {"3"}, {"5"}}, false, "1235", ""},
        EntryCase{"ThreeDigitsAreKept", {{"1"}, {"2"}, {"3"}}, false, "123", "123"},
        EntryCase{
            "TwoDigitsInOneFrameAfterTheThirdMakeFiveAndFail", {{"1"}, {"2"}, {"3"}, {"4", "4"}}, false, "12344", ""},
        EntryCase{"AllFourInOneFrame", {{"1", "2", "3", "4"}}, true, "1234", ""},
        EntryCase{"LeadingSpaceCountsTowardsFour", {{" "}, {"1"}, {"2"}, {"3"}}, false, " 123", ""},
        EntryCase{"TrailingSpaceIsIgnoredByTheComparison", {{"1"}, {"2"}, {"3"}, {"4", " "}}, true, "1234 ", ""},
        EntryCase{"WrongThenRight", {{"9"}, {"9"}, {"9"}, {"9"}, {"1"}, {"2"}, {"3"}, {"4"}}, true, "1234", ""}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(CodePanel, AWrongCodeSaysSoForAMomentBeforeTheDisplayClears) {
    PanelWorld w;
    w.panel->codeSequence1 = "1234";
    w.type({{"1"}, {"2"}, {"3"}, {"5"}});
    EXPECT_FALSE(w.world.object("wrong").activeSelf()) << "the four digits show first, for one frame";
    w.world.frames(1);
    EXPECT_TRUE(w.world.object("wrong").activeSelf());
    EXPECT_EQ(w.shown(), "");
    // Sixty frames are 1 s, still inside the 1.2 s; fifteen more make 1.25 s, just past it.
    w.world.frames(60); // a second
    EXPECT_TRUE(w.world.object("wrong").activeSelf());
    w.world.frames(15);
    EXPECT_FALSE(w.world.object("wrong").activeSelf()) << "gone after 1.2 s";
    // The empty last frame is needed because the sign comes up one frame after the fourth digit.
    w.type({{"9"}, {"9"}, {"9"}, {"9"}, {}});
    EXPECT_TRUE(w.world.object("wrong").activeSelf());
    w.type({{"1"}});
    EXPECT_FALSE(w.world.object("wrong").activeSelf()) << "a new digit ends the sign at once";
    EXPECT_EQ(w.shown(), "1");
    w.type({{"2"}, {"3"}, {"4"}, {}});
    EXPECT_TRUE(gk::fact::codeTyped);
    EXPECT_FALSE(w.world.object("wrong").activeSelf()) << "the right code is not called wrong";
}

// AddDigit works on a hidden panel because it is a direct call, but the check runs in the panel's
// frame update, which stops while the object is inactive. The kept 1234 is therefore judged in the
// first frame after the panel is shown.
TEST(CodePanel, KeepsAPartialEntryWhileHiddenAndJudgesNothingThen) {
    PanelWorld w;
    w.panel->codeSequence1 = "1234";
    w.type({{"1"}, {"2"}});
    w.world.object("panel").setActive(false);
    w.panel->AddDigit("3");
    w.panel->AddDigit("4");
    w.world.frames(5);
    EXPECT_FALSE(gk::fact::codeTyped) << "no check while the panel is hidden";
    EXPECT_EQ(w.panel->codeTextValue, "1234");
    w.world.object("panel").setActive(true);
    w.world.frames(1);
    EXPECT_TRUE(gk::fact::codeTyped);
    EXPECT_EQ(w.panel->codeTextValue, "");
}

using gk::test::mover;
using gk::test::VolumeWorld;

// Panel, closed safe and opened safe each start in the opposite state to the one Cat sets, so the
// start test cannot pass by leaving the scene alone. The volume reaches 1 unit from its centre
// along each axis, so movers parked at x 10 and 20 are outside. One mover has the right name
// without the tag, the other the Player tag with a different name.
const std::string kSafe = R"([
  {"id": "panel", "active": true},
  {"id": "closed", "active": false}, {"id": "opened", "active": true},
  {"id": "reach", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "Cat", "codePanel": "panel", "closedSafe": "closed", "openedSafe": "opened"}]},
  )" + mover("safe", "Safe", "Untagged", 10) +
                          ", " + mover("other", "Safe2", "Player", 20) + "]";

TEST(Cat, StartsWithThePanelHiddenAndTheClosedSafeShown) {
    VolumeWorld w(kSafe);
    EXPECT_FALSE(w.shown("panel"));
    EXPECT_TRUE(w.shown("closed"));
    EXPECT_FALSE(w.shown("opened"));
}

TEST(Cat, ShowsThePanelWhileTheObjectNamedSafeIsInsideAndOnlyThen) {
    VolumeWorld w(kSafe);
    w.put("other", {0, 1, 0});
    EXPECT_FALSE(w.shown("panel")) << "the name is tested, not the tag";
    w.put("safe", {0, 1, 0});
    EXPECT_TRUE(w.shown("panel"));
    // Hiding the panel by hand while the safe is still inside shows whether a stay report, and not
    // just the entry, raises it.
    w.world.object("panel").setActive(false);
    w.world.frames(2);
    EXPECT_TRUE(w.shown("panel")) << "shown again at every stay report";
    w.put("safe", {10, 1, 0});
    EXPECT_FALSE(w.shown("panel"));
    EXPECT_FALSE(w.shown("opened"));
}

TEST(Cat, OnceTheSafeIsOpenedShowsTheOpenedSafeAndKeepsThePanelHidden) {
    VolumeWorld w(kSafe);
    gk::fact::safeOpened = true;
    w.put("safe", {0, 1, 0});
    EXPECT_FALSE(w.shown("panel"));
    EXPECT_FALSE(w.shown("closed"));
    EXPECT_TRUE(w.shown("opened"));
    w.world.object("panel").setActive(true);
    w.world.frames(1);
    EXPECT_FALSE(w.shown("panel")) << "hidden every frame";
}

// The keypad owns the screen, so the player may close it while standing at the safe: it stays
// closed there, with the offer to open it again, until the safe is left; coming back shows it.
TEST(Cat, AKeypadClosedAtTheSafeStaysClosedUntilTheSafeIsLeftOrItIsOpenedAgain) {
    VolumeWorld w(R"([
      {"id": "panel", "active": true}, {"id": "reopen", "active": false},
      {"id": "closed", "active": false}, {"id": "opened", "active": true},
      {"id": "reach", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "Cat", "codePanel": "panel", "closedSafe": "closed", "openedSafe": "opened", "reopenButton": "reopen"}]},
      )" + mover("safe", "Safe", "Untagged", 10) +
                  "]");
    // Invokes a handler by name with an empty value. Cat is the last component listed for this
    // object, so back() finds it; a component added after it would be called instead. The two
    // frames let a stay report arrive, which must not show a closed keypad again.
    auto call = [&](const char* handler) {
        gk::Component* c = w.world.object("reach").components().back().get();
        c->type().handler(handler)->invoke(*c, gk::Value());
        w.world.frames(2);
    };
    w.put("safe", {0, 1, 0});
    ASSERT_TRUE(w.shown("panel"));
    EXPECT_FALSE(w.shown("reopen"));
    call("Close");
    EXPECT_FALSE(w.shown("panel")) << "not shown again at the next stay report";
    EXPECT_TRUE(w.shown("reopen"));
    call("Reopen");
    EXPECT_TRUE(w.shown("panel"));
    EXPECT_FALSE(w.shown("reopen"));
    call("Close");
    w.put("safe", {10, 1, 0});
    EXPECT_FALSE(w.shown("reopen")) << "the offer goes with the safe";
    w.put("safe", {0, 1, 0});
    w.world.frames(2); // the enter, then a stay
    EXPECT_TRUE(w.shown("panel")) << "coming back shows the keypad by itself";
}

TEST(GetPass, OffersTheNoteToThePlayerAndOpensAndClosesIt) {
    VolumeWorld w(R"([
      {"id": "note", "active": false}, {"id": "get", "active": false},
      {"id": "desk", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "GetPass", "passPanel": "note", "buttonGet": "get"}]},
      )" + mover("player", "Body", "Player", 10) +
                  ", " + mover("barrel", "Barrel", "Untagged", 20) + "]");
    w.put("barrel", {0, 1, 0});
    EXPECT_FALSE(w.shown("get")) << "only a collider tagged Player";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("get"));
    // Runs no frames, so the checks after a call see what the handler itself did. GetPass must
    // stay the last component of the desk for back() to find it.
    auto call = [&](const char* handler) {
        gk::Component* c = w.world.object("desk").components().back().get();
        c->type().handler(handler)->invoke(*c, gk::Value());
    };
    call("getPass");
    EXPECT_TRUE(w.shown("note"));
    EXPECT_FALSE(w.shown("get"));
    call("closePass");
    EXPECT_FALSE(w.shown("note"));
    EXPECT_TRUE(w.shown("get")) << "still at the desk: the note can be read again";
    w.put("player", {10, 1, 0});
    EXPECT_FALSE(w.shown("get"));
    call("getPass");
    call("closePass");
    EXPECT_FALSE(w.shown("get")) << "closed away from the desk: nothing to offer";
    w.put("player", {0, 1, 0});
    EXPECT_TRUE(w.shown("get"));
}

// The stored text codeNoteRead outlives a scene load, while the fact codeKnown is false again
// after it. The second read comes with the text left by the first and shows the notice. The desk
// needs no collider, as the handler is called directly.
TEST(GetPass, ANoteReadInAnEarlierLoadSaysTheLockWasReset) {
    const std::string scene = R"([
      {"id": "note", "active": false}, {"id": "reset", "parent": "note", "active": false}, {"id": "get", "active": false},
      {"id": "desk", "components": [{"type": "GetPass", "passPanel": "note", "buttonGet": "get", "resetNotice": "reset"}]}])";
    gk::test::TestWorld world;
    world.open(scene);
    world.frames(1);
    auto read = [&] {
        gk::Component* c = world.object("desk").components().back().get();
        c->type().handler("getPass")->invoke(*c, gk::Value());
    };
    EXPECT_FALSE(gk::fact::codeKnown);
    read();
    EXPECT_TRUE(gk::fact::codeKnown);
    EXPECT_EQ(world.engine().store().getText("codeNoteRead"), "true");
    EXPECT_FALSE(world.object("reset").activeSelf()) << "this load's code";
    std::string error;
    ASSERT_TRUE(world.engine().openScene(0, error)) << error;
    world.frames(1);
    EXPECT_FALSE(gk::fact::codeKnown) << "a new load, a new code";
    read();
    EXPECT_TRUE(world.object("reset").activeSelf());
}

// The pair is a component type and the name of its field that refers to the note, so one scene
// serves all three types.
class NoteTriggers : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(NoteTriggers, ShowTheirNoteWhileAnyColliderIsInside) {
    auto [type, field] = GetParam();
    VolumeWorld w(std::string(R"([{"id": "note", "active": false},
      {"id": "spot", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": ")") +
                  type + R"(", ")" + field + R"(": "note"}]}, )" + mover("barrel", "Barrel", "Untagged", 10) + "]");
    w.put("barrel", {0, 1, 0});
    EXPECT_TRUE(w.shown("note"));
    w.put("barrel", {10, 1, 0});
    EXPECT_FALSE(w.shown("note"));
}

// The barrel is parked at x 0 and so starts inside, and the player joins it at 0.5. An exit hides
// the note without regard to who is left, and the barrel's next stay report brings it back.
TEST_P(NoteTriggers, AnyLeavingHidesTheNoteAndTheNextStepInsideShowsItAgain) {
    auto [type, field] = GetParam();
    VolumeWorld w(std::string(R"([{"id": "note", "active": false},
      {"id": "spot", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": ")") +
                  type + R"(", ")" + field + R"(": "note"}]}, )" + mover("barrel", "Barrel", "Untagged", 0) + ", " +
                  mover("player", "Player", "Player", 10) + "]");
    w.put("player", {0.5f, 1, 0});
    ASSERT_TRUE(w.shown("note"));
    // Moved by hand and stepped by one frame, because the note stays hidden only until the next
    // stay report and more frames would miss it.
    w.world.object("player").transform().setPosition({10, 1, 0});
    w.world.frames(1);
    EXPECT_FALSE(w.shown("note")) << "the player left while the barrel stays";
    w.world.frames(2);
    EXPECT_TRUE(w.shown("note")) << "the barrel's next stay shows it again";
    w.world.object("note").setActive(false);
    w.world.frames(2);
    EXPECT_TRUE(w.shown("note")) << "hidden by something else, it comes back while one is inside";
}

INSTANTIATE_TEST_SUITE_P(CodeLock, NoteTriggers,
                         ::testing::Values(std::make_pair("shittrigger", "pass1"), std::make_pair("shittwo", "pass2"),
                                           std::make_pair("ShitStory", "storyshit")),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
