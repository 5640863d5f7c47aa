// The jail: the escape gauge from shakes and touches, the countdown and its loss, the arrival,
// and the swipe game with the line drawer listening beside it.

#include "areas/EscapeGulag.h"
#include "areas/GulagController.h"
#include "areas/HelloFromGulag.h"
#include "areas/JailController.h"
#include "areas/SwipeLine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "services/AdsDemoScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gk::vec2;
using gk::vec3;

// The jail root carries the countdown and is its `gulag`; the garage only hears `escaped`.
std::string jailScene(const std::string& jailFields = "") {
    // The literal is cut in two so that `jailFields` lands inside the JailController object, after
    // its last field. The text passed in must therefore begin with a comma, as `,
    // "accelerometerUpdateInterval": 0` does, or the scene is no longer valid JSON.
    return R"([
      {"id": "player", "name": "Player", "tag": "Player", "active": false},
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "garage", "components": [{"type": "GarageTrigger", "jailController": "jail", "getWheelsPanel": "getWheels",
        "WheelsHint": "hint", "canvas": "hud", "GorrakAnim": "hud", "Player": "player", "AnimCam": "hud", "GorrakPanel": "hud"}]},
      {"id": "hud", "active": false}, {"id": "getWheels", "active": false}, {"id": "hint", "active": false},
      {"id": "diePanel", "active": false},
      {"id": "jail", "components": [{"type": "ClipPlayer", "clips": [{"name": "Rattle", "length": 0.5}]},
        {"type": "JailController", "jail": "Rattle", "progressBar": "bar", "hints": "jailHints", "controller": "garage")" +
           jailFields + R"(},
        {"type": "GulagController", "timeLeftText": "countdown", "DiePanel": "diePanel", "gulag": "jail", "Player": "player"}]},
      {"id": "bar", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Slider", "maxValue": 500}]},
      {"id": "countdown", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "jailHints", "active": false},
      {"id": "swipes", "parent": "jail", "components": [{"type": "EscapeGulag", "imgHint": "arrow", "textScore": "score",
        "gjScore": "score", "gjImg": "arrow"}]},
      {"id": "arrow", "parent": "canvas", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "score", "parent": "canvas", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "trace", "parent": "canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "SwipeLine", "line": "stroke"}]},
      {"id": "stroke", "parent": "trace", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Image"}]}
    ])";
}

// Opens the scene in a world of its own for each test and finds components afresh by object id on
// each call.
struct Jail {
    gk::test::TestWorld world;

    // One frame is run before the test body begins, so the components have started: the countdown
    // already reads 59 and the hints are up. Frame counts in the tests start after this one.
    explicit Jail(const std::string& jailFields = "") {
        world.open(jailScene(jailFields));
        world.frames(1);
    }
    gk::JailController& jail() { return world.component<gk::JailController>("jail"); }
    // The same object holds the JailController and the GulagController, so the type asked for
    // picks between them, not the id.
    gk::GulagController& countdown() { return world.component<gk::GulagController>("jail"); }
    gk::EscapeGulag& swipes() { return world.component<gk::EscapeGulag>("swipes"); }
    gk::Input& input() { return world.engine().input(); }
    // Asks about the whole chain of parents, so an object under a hidden one counts as hidden even
    // when its own flag is on.
    bool shown(const std::string& id) { return world.object(id).activeInHierarchy(); }
};

// The threshold of 2 is kept as 2 * 2 = 4, so a jump's squared length can be compared with it
// without taking a root. The smoothing factor is a quotient of the two settings, 1/60 with the
// values the scene leaves at their defaults.
TEST(JailController, SquaresTheThresholdAndSmoothsByIntervalOverWidth) {
    Jail j;
    EXPECT_FLOAT_EQ(j.jail().shakeDetectionThreshold, 4.0f);
    EXPECT_FLOAT_EQ(j.jail().lowPassFilterFactor, 1.0f / 60.0f);
    EXPECT_TRUE(j.shown("jailHints"));
}

// A filter that never moves (interval 0) keeps the jump away from the smoothed value exact.
TEST(JailController, AJumpOfExactlyTwoGravitiesIsAShakeAndJustBelowIsNot) {
    struct Case {
        float jump;
        float gained;
    };
    // With the rest reading at (0, -1, 0) only x differs, so the jump is |x|. Squared, 2.0 gives 4
    // and reaches the threshold, 1.999 gives about 3.996 and falls short, and -2.5 gives 6.25. The
    // gain is 2 in either direction and does not grow with the strength of the jump.
    for (Case c : {Case{2.0f, 2.0f}, Case{1.999f, 0.0f}, Case{-2.5f, 2.0f}}) {
        Jail j(R"(, "accelerometerUpdateInterval": 0)");
        // Read before the shake, so that the difference below counts only the vibrations of the
        // one frame under test.
        int vibrations = j.input().vibrations();
        j.input().setAcceleration({c.jump, -1.0f, 0.0f});
        j.world.frames(1);
        EXPECT_FLOAT_EQ(j.jail().EscapeLevel, c.gained) << c.jump;
        EXPECT_EQ(j.input().vibrations() - vibrations, c.gained > 0 ? 1 : 0) << c.jump;
        EXPECT_EQ(j.world.engine().log().contains("Shake event detected at time "), c.gained > 0) << c.jump;
    }
}

// The smoothed value closes in on the held reading by 1/60 of the gap a frame. The gap of 3 drops
// below 2 after about 25 frames, so by frame 600 the gauge has long stopped, and 60 more frames
// must leave it as it was.
TEST(JailController, ShakesHeldStillSmoothAwayAndTheGaugeStops) {
    Jail j;
    j.input().setAcceleration({3.0f, -1.0f, 0.0f});
    j.world.frames(600);
    float level = j.jail().EscapeLevel;
    // More than the 2 points of a single shake: the tilt counted in several frames before the
    // filter caught up with it.
    EXPECT_GT(level, 2.0f);
    j.world.frames(60);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, level) << "a steady tilt is not a shake";
}

// Each touch is worth half a point a frame, so two give 1. The first frame sees the touches begin,
// the next three see them resting and the last sees one moving, which takes the gauge from 1 to 4
// to 5.
TEST(JailController, TwoFingersGainOneAFrameWhateverTheirPhase) {
    Jail j;
    j.input().touchDown(1, {100, 100});
    j.input().touchDown(2, {300, 100});
    j.world.frames(1);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, 1.0f);
    j.world.frames(3);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, 4.0f) << "stationary touches count too";
    j.input().touchMove(1, {150, 100});
    j.world.frames(1);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, 5.0f);
}

TEST(JailController, HalfAPointShortAndOneTouchEscapesInThatFrameWithTheSliderShowingTheOldValue) {
    Jail j;
    // One touch adds 0.5, so 499.5 becomes exactly 500, the bar's maxValue, in a single frame.
    j.jail().EscapeLevel = 499.5f;
    j.input().touchDown(1, {100, 100});
    j.world.frames(1);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, 500.0f);
    // The bar is filled before the frame's gain is added, so it trails the gauge by one frame.
    // Swapping the two steps would show 500 here.
    EXPECT_FLOAT_EQ(j.world.component<gk::Slider>("bar").value, 499.5f);
    EXPECT_FALSE(j.shown("jail")) << "the garage's escaped hides the jail";
    EXPECT_TRUE(j.shown("getWheels"));
    EXPECT_FALSE(j.shown("jailHints"));
}

// The button counts as one finger: 0.5 a frame, so two frames make 1.
TEST(JailController, AHeldMouseButtonCountsAsATouch) {
    Jail j;
    j.input().mouseDown({640, 360});
    j.world.frames(2);
    EXPECT_FLOAT_EQ(j.jail().EscapeLevel, 1.0f);
}

TEST(GulagController, CountsDownWithTheLastTextOneThenShowsTheDiePanelOnceAndStops) {
    Jail j;
    // Set beforehand so that finding it false at the end proves the loss cleared it.
    gk::fact::revivalDue = true;
    // The scene starts with the player inactive; unless it is shown first, the check that the loss
    // hides it would prove nothing.
    j.world.object("player").setActive(true);
    // A reference to the component's own string, so it follows the countdown without another
    // lookup.
    auto& text = j.world.component<gk::Text>("countdown").text;
    EXPECT_EQ(text, "Time left to escape: 59");
    std::string last;
    // The text is copied before each frame. When the jail goes dark, `last` therefore holds what
    // was on screen just before the loss, which is 1 and not 0.
    while (j.shown("jail")) {
        last = text;
        j.world.frames(1);
        // Bounds the loop: if the jail were never hidden, this leaves the test after 61 seconds
        // instead of running on for good.
        ASSERT_LT(j.world.engine().time().time, 61.0);
    }
    EXPECT_EQ(last, "Time left to escape: 1");
    // The tolerance of 0.05 s is three frames of 1/60 s, room for the frame on which the sum of
    // small steps crosses 59.
    EXPECT_NEAR(j.world.engine().time().time, 59.0, 0.05);
    EXPECT_TRUE(j.shown("diePanel"));
    EXPECT_FALSE(j.shown("player"));
    EXPECT_FALSE(gk::fact::revivalDue);
    // A revival shows the player and hides the panel: the hidden jail does not undo it.
    j.world.object("diePanel").setActive(false);
    j.world.object("player").setActive(true);
    j.world.frames(10);
    EXPECT_FALSE(j.shown("diePanel"));
    EXPECT_TRUE(j.shown("player"));
}

// A drag from (500, 300) by (dx, dy), then the lift: the swipes the listeners hear.
struct SwipeCase {
    // In screen pixels from the point of touch; a positive `dy` is upwards, as the Up case shows.
    float dx, dy;
    std::vector<gk::SwipeDirection> heard;
};

class Swipes : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipes, NeedMoreThanTwentyPixelsOnOneAxisAndTiesGoHorizontal) {
    Jail j;
    std::vector<gk::SwipeDirection> heard;
    // OnSwipe is static and outlives this world, while the listener holds `heard` by reference. It
    // has to be unsubscribed before the test returns, or a later swipe would write to a vector
    // that is gone.
    int id = gk::EscapeGulag::OnSwipe.subscribe([&](const gk::SwipeData& d) { heard.push_back(d.Direction); });
    j.input().touchDown(1, {500, 300});
    // The press, the move and the lift each get a frame, so the game sees them as separate phases
    // with (500, 300) as the reference point.
    j.world.frames(1);
    j.input().touchMove(1, {500 + GetParam().dx, 300 + GetParam().dy});
    j.world.frames(1);
    j.input().touchUp(1);
    // The frames after the lift would bring out a second swipe for the same drag; whole lists are
    // compared, so one too many fails as well as one too few.
    j.world.frames(2);
    gk::EscapeGulag::OnSwipe.unsubscribe(id);
    EXPECT_EQ(heard, GetParam().heard);
}

using D = gk::SwipeDirection;
// The limit itself does not count: 20 gives nothing and 21 gives a swipe. The longer axis decides
// and its sign gives the direction, so (5, 25) is Up and (-3, -40) is Down. Where both are equal,
// as in (30, 30), x wins.
INSTANTIATE_TEST_SUITE_P(EscapeGulag, Swipes,
                         ::testing::Values(SwipeCase{19, 0, {}}, SwipeCase{20, 0, {}}, SwipeCase{0, -20, {}},
                                           SwipeCase{21, 0, {D::Right}}, SwipeCase{30, 30, {D::Right}},
                                           SwipeCase{-30, 30, {D::Left}}, SwipeCase{5, 25, {D::Up}},
                                           SwipeCase{-3, -40, {D::Down}}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so a minus becomes "m": (-3, -40) is named
                             // "Bym3xm40". The names must also differ from one another, which a
                             // new case has to respect.
                             auto n = [](float v) {
                                 return (v < 0 ? "m" : "") + std::to_string(static_cast<int>(std::abs(v)));
                             };
                             return "By" + n(info.param.dx) + "x" + n(info.param.dy);
                         });

TEST(EscapeGulag, ALongDragSwipesEachTimeItPassesTwentyPixelsFromTheLastPoint) {
    Jail j;
    std::vector<gk::SwipeData> heard;
    int id = gk::EscapeGulag::OnSwipe.subscribe([&](const gk::SwipeData& d) { heard.push_back(d); });
    j.input().touchDown(1, {100, 300});
    j.world.frames(1);
    // Each distance is measured from the last reference point, first 100. 115 is 15 away and
    // passes unheard; 125 is 25 away, swipes and becomes the new reference. From there 140 is
    // again 15 away and 150 is 25 away, which makes two swipes.
    for (float x : {115.0f, 125.0f, 140.0f, 150.0f}) {
        j.input().touchMove(1, {x, 300});
        j.world.frames(1);
    }
    gk::EscapeGulag::OnSwipe.unsubscribe(id);
    ASSERT_EQ(heard.size(), 2u);
    // EndPosition carries the reference point the drag was measured from, and StartPosition the
    // finger's place at the swipe. A listener that needs the direction of travel has to go from
    // End to Start.
    EXPECT_EQ(heard[0].EndPosition, vec2(100, 300));
    EXPECT_EQ(heard[0].StartPosition, vec2(125, 300));
    EXPECT_EQ(heard[1].EndPosition, vec2(125, 300));
    EXPECT_EQ(heard[1].StartPosition, vec2(150, 300));
}

TEST(EscapeGulag, ASwipeInTheTargetScoresAndScoresAgainWhenTheNewTargetIsTheSame) {
    Jail j;
    gk::EscapeGulag& game = j.swipes();
    int repeats = 0;
    for (int i = 1; i <= 40; ++i) {
        gk::SwipeDirection old = game.cardSuit;
        // The handler is called directly, with no touches or frames, and only the direction
        // matters to it, so both positions can be zero. The target is read beforehand because a
        // hit draws a new one.
        game.SwipeDetector_OnSwipe(gk::SwipeData{{0, 0}, {0, 0}, old});
        EXPECT_EQ(game.score, 10 * i);
        if (game.cardSuit == old) ++repeats;
    }
    // If the four directions are equally likely, the chance of forty draws without a repeat is
    // 0.75 to the 40th, about one in 100,000.
    EXPECT_GT(repeats, 0) << "in forty draws of four the same target came up again";
    // One step round the four values is a different direction whatever the target is: 3 wraps to
    // 0.
    gk::SwipeDirection wrong = static_cast<gk::SwipeDirection>((static_cast<int>(game.cardSuit) + 1) % 4);
    game.SwipeDetector_OnSwipe(gk::SwipeData{{0, 0}, {0, 0}, wrong});
    // A miss leaves the score at the 40 * 10 points already won; it takes nothing away.
    EXPECT_EQ(game.score, 400);
    // The score's text is written in the frame update, not by the handler, so a frame must pass
    // before it is read.
    j.world.frames(1);
    EXPECT_EQ(j.world.component<gk::Text>("score").text, "Score 400");
    EXPECT_TRUE(j.world.engine().log().contains("Swipe in Direction: "));
}

TEST(EscapeGulag, TheArrowShowsTheTarget) {
    Jail j;
    // Indexed by the value of SwipeDirection, so this order has to match the enum's.
    const char* arrows[] = {"arrowDown", "arrowUp", "arrowLeft", "arrowRight"};
    for (int d = 0; d < 4; ++d) {
        j.swipes().cardSuit = static_cast<gk::SwipeDirection>(d);
        j.world.frames(1);
        EXPECT_EQ(j.world.component<gk::Image>("arrow").sprite, arrows[d]);
    }
    EXPECT_TRUE(j.shown("arrow"));
    EXPECT_TRUE(j.shown("score"));
}

TEST(SwipeLine, TracesEachSwipeFromItsReferencePointAndFades) {
    Jail j;
    j.input().touchDown(1, {100, 100});
    j.world.frames(1);
    // 60 pixels straight up is past the swipe limit, so the line drawer hears a swipe from (100,
    // 100) to (100, 160), and the stroke's image is turned to 90 degrees.
    j.input().touchMove(1, {100, 160});
    j.world.frames(1);
    gk::SceneObject& stroke = j.world.object("stroke");
    EXPECT_TRUE(stroke.activeSelf());
    EXPECT_NEAR(stroke.transform().localEulerAngles().z, 90.0f, 0.01f);
    j.input().touchUp(1);
    // One second is enough for the fade to end, and at its end the stroke's object is switched
    // off, not merely left transparent.
    j.world.frames(60);
    EXPECT_FALSE(stroke.activeSelf());
}

TEST(HelloFromGulag, WaitsForOnePassOfTheArrivalThenPutsThePlayerInTheCell) {
    gk::test::TestWorld world;
    world.open(R"([
      {"id": "player", "name": "Player", "active": false},
      {"id": "arrival", "components": [{"type": "AnimationController", "clips": [{"name": "Arrive", "length": 1}],
        "layers": [{"name": "Base", "states": [{"name": "Arrive", "clip": "Arrive", "loop": false}]}]},
        {"type": "HelloFromGulag", "anim": "arrival", "Player": "player", "pos": "cell", "hammer": "hammer", "GulagCanvas": "gulagCanvas"}]},
      {"id": "cell", "position": [3, 1, 7]}, {"id": "hammer"}, {"id": "gulagCanvas", "active": false}
    ])");
    // Half a second into a clip of one second: the arrival is still playing and the player must
    // stay hidden.
    world.frames(30);
    EXPECT_FALSE(world.object("player").activeSelf());
    EXPECT_TRUE(world.engine().log().contains("Anim is playing!"));
    // 70 frames in all, about 1.17 s, is past the clip's end. In these frames the player is moved
    // to the cell and shown, the canvas comes up, and the hammer and the arrival itself are put
    // away.
    world.frames(40);
    EXPECT_TRUE(world.object("player").activeSelf());
    EXPECT_EQ(world.object("player").transform().position(), vec3(3, 1, 7));
    EXPECT_FALSE(world.object("hammer").activeSelf());
    EXPECT_TRUE(world.object("gulagCanvas").activeSelf());
    EXPECT_FALSE(world.object("arrival").activeSelf());
}

} // namespace
