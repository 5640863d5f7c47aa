/*
 * Plays pointer input and screen sizes against small canvases and checks where rectangles land,
 * which object takes a press and which bindings run. Input calls are followed by a frame, in which
 * the event system acts on them, and bound handlers leave entries in the shared probe log that the
 * tests count. Positions are in screen pixels from the bottom left with y upwards, and the screen
 * starts at 1280 × 720.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using gk::test::Probe;

namespace {

// A canvas with a 200 × 100 button at the bottom right, a small button at the bottom left, and
// a panel over the screen's left half drawn after it, so on top of it.
const char* kUi = R"([
  {"id": "target", "components": [{"type": "Probe", "label": "t", "other": "target"}]},
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "button", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-20, 20], "sizeDelta": [200, 100]},
    {"type": "Image"},
    {"type": "Button", "onClick": [{"target": "target", "component": "Probe", "handler": "Touch"}]}]},
  {"id": "under", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
    {"type": "Image"},
    {"type": "Button", "onClick": [{"target": "target", "component": "Probe", "handler": "Touch"}]}]},
  {"id": "panel", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
    {"type": "Image"}]}
])";

struct UiWorld : ::testing::Test {
    // The log is static, so without this the counts would include calls from tests that ran
    // earlier in the same process.
    void SetUp() override { Probe::calls.clear(); }
    gk::test::TestWorld world;
};

// One suite per class the tests are about, all on the same canvas.
struct RectTransform : UiWorld {};
// The suites take the names of engine classes, so the engine's own must be written with `gk::` in
// these tests.
struct Button : UiWorld {};
struct EventSystem : UiWorld {};
struct Slider : UiWorld {};

} // namespace

TEST_F(RectTransform, LaysOutFromAnchorsAndScalesWithTheScreen) {
    gk::Engine& engine = world.open(kUi);
    auto& rect = world.component<gk::RectTransform>("button");
    gk::Rect r = rect.screenRect();
    // Anchor and pivot are both the bottom right corner, so the offset of -20 places the right
    // edge at 1260 and the width of 200 puts the left edge at 1060.
    EXPECT_FLOAT_EQ(r.min.x, 1280 - 20 - 200);
    EXPECT_FLOAT_EQ(r.min.y, 20);
    EXPECT_FLOAT_EQ(r.size.x, 200);
    engine.input().setScreenSize(gk::vec2(2560, 1440));
    r = rect.screenRect();
    EXPECT_FLOAT_EQ(r.min.x, 2560 - 40 - 400) << "a doubled screen doubles the layout";
    EXPECT_FLOAT_EQ(r.size.y, 200);
    gk::vec2 local;
    // At scale 2 the offsets of 20 become 40 pixels, which puts this point exactly on the pivot,
    // the origin of local coordinates.
    ASSERT_TRUE(rect.screenPointToLocal(gk::vec2(2560 - 40, 40), local));
    EXPECT_NEAR(local.x, 0.0f, 1e-4) << "the pivot is the bottom right corner";
}

TEST_F(Button, ClickNeedsReleaseOverTheSameButton) {
    gk::Engine& engine = world.open(kUi);
    world.frames(1);
    gk::vec2 centre = world.component<gk::RectTransform>("button").screenRect().center();
    engine.input().mouseDown(centre);
    world.frames(1);
    EXPECT_TRUE(world.component<gk::Button>("button").pressed());
    engine.input().mouseMove(gk::vec2(900, 400));
    // Move and release arrive in the same frame, so the release has to be judged at the new
    // position and not where the press began.
    engine.input().mouseUp();
    world.frames(1);
    EXPECT_EQ(Probe::count("t:touched"), 0) << "released elsewhere: no click";
    // The same button clicked by a finger: press and release both fall on it, in separate frames.
    engine.input().touchDown(3, centre);
    world.frames(1);
    engine.input().touchUp(3);
    world.frames(1);
    EXPECT_EQ(Probe::count("t:touched"), 1);
}

TEST_F(EventSystem, WhatLiesOnTopTakesThePress) {
    gk::Engine& engine = world.open(kUi);
    world.frames(1);
    gk::vec2 corner(50, 50);  // inside both the panel and the button under it
    // The panel has an image but no button. It still stops the search, so the result is null
    // rather than the button below.
    EXPECT_EQ(engine.events().pressTargetAt(corner), nullptr) << "the panel covers the button and takes no presses";
    EXPECT_EQ(&engine.events().raycast(corner)->object(), &world.object("panel"));
    // No frame runs before the next query, so hit testing has to notice the hidden panel at once.
    world.object("panel").setActive(false);
    EXPECT_EQ(engine.events().pressTargetAt(corner), &world.object("under"));
}

TEST_F(EventSystem, PointersAreTrackedByIdAndMouseIsMinusOne) {
    gk::Engine& engine = world.open(kUi);
    world.frames(1);
    gk::vec2 centre = world.component<gk::RectTransform>("button").screenRect().center();
    // Nothing lies at this point, yet the pointer counts as pressed below: `pressed` tells whether
    // the pointer is down, not whether it holds a button.
    engine.input().touchDown(0, gk::vec2(900, 600));
    engine.input().touchDown(1, centre);
    world.frames(1);
    EXPECT_TRUE(engine.events().pressed(0));
    EXPECT_TRUE(engine.events().pressed(1));
    EXPECT_EQ(engine.input().touchCount(), 2);
    EXPECT_EQ(engine.input().touches()[0].phase, gk::TouchPhase::Began);
    world.frames(1);
    EXPECT_EQ(engine.input().touches()[0].phase, gk::TouchPhase::Stationary);
    engine.input().touchUp(0);
    world.frames(1);
    EXPECT_FALSE(engine.events().pressed(0));
    ASSERT_EQ(engine.input().touchCount(), 2) << "an ended touch shows for one frame";
    EXPECT_EQ(engine.input().touches()[0].phase, gk::TouchPhase::Ended);
    world.frames(1);
    EXPECT_EQ(engine.input().touchCount(), 1);
    // Once the ended touch is dropped, finger 1 moves to index 0. A touch must therefore be
    // followed by its finger id and not by its place in the list.
    EXPECT_EQ(engine.input().touches()[0].fingerId, 1);
    // Finger 1 is still down here; the mouse has its own id and does not disturb it.
    engine.input().mouseDown(gk::vec2(10, 700));
    world.frames(1);
    EXPECT_TRUE(engine.events().pressed(-1));
}

TEST_F(Slider, FollowsThePointerInWholeStepsAndPassesItsValue) {
    // "fill" names "slider" as its parent before that object appears, so the loader must resolve
    // parents regardless of their order in the list.
    gk::Engine& engine = world.open(R"([
      {"id": "target", "components": [{"type": "Probe", "label": "t"}]},
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "fill", "parent": "slider", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]}]},
      {"id": "slider", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [1000, 40]},
        {"type": "Image"},
        {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "fillRect": "fill",
         "onValueChanged": [{"target": "target", "component": "Probe", "handler": "Level"}]}]}
    ])");
    world.frames(1);
    engine.input().mouseDown(gk::vec2(100 + 310, 120));  // 31 % of the way: 3
    world.frames(1);
    auto& slider = world.component<gk::Slider>("slider");
    EXPECT_FLOAT_EQ(slider.value, 3.0f);
    // The binding has no "arg" of its own, so the handler receives the slider's new value.
    EXPECT_EQ(Probe::count("t:level 3"), 1);
    // The fill follows the rounded value, 3 of 10, and not the pointer at 0.31.
    EXPECT_FLOAT_EQ(world.component<gk::RectTransform>("fill").anchorMax.x, 0.3f);
    engine.input().mouseMove(gk::vec2(5000, 120));  // dragged past the end: clamped
    world.frames(1);
    EXPECT_FLOAT_EQ(slider.value, 10.0f);
    // The pointer moved but the clamped value stays 10. Calling the binding on movement instead of
    // on change would make the count below 2.
    engine.input().mouseMove(gk::vec2(4000, 120));  // still past the end: no change, no call
    world.frames(1);
    EXPECT_EQ(Probe::count("t:level 10"), 1);
}

TEST_F(EventSystem, AHeldPressOutlivesTheObjectUnderIt) {
    gk::Engine& engine = world.open(kUi);
    world.frames(1);
    gk::vec2 centre = world.component<gk::RectTransform>("button").screenRect().center();
    engine.input().touchDown(3, centre);
    world.frames(1);
    ASSERT_TRUE(engine.events().pressed(3));
    // A door or a puzzle removes the object while the finger is still down.
    engine.activeScene()->destroy(world.object("button"));
    // Lets the removal take effect while finger 3 is still held, so the move and release that
    // follow meet a press whose target is gone.
    world.frames(1);
    ASSERT_EQ(engine.activeScene()->findById("button"), nullptr);
    engine.input().touchMove(3, centre + gk::vec2(30, 0));
    world.frames(1);
    engine.input().touchUp(3);
    world.frames(1);
    // The release must still clear the pointer's state even though no object is left to receive
    // it.
    EXPECT_FALSE(engine.events().pressed(3));
    EXPECT_EQ(Probe::count("t:touched"), 0) << "a removed button does not click";
}

namespace {

struct Canvas : UiWorld {};
struct Layout : UiWorld {};

// A corner button of each corner, as the game's corner menus and stick sit.
const char* kCorners = R"([
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "bottomLeft", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 200]},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": "topRight", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [400, 90]},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": "middle", "parent": "canvas", "components": [
    {"type": "RectTransform", "sizeDelta": [1200, 100]}, {"type": "Image"}, {"type": "Button"}]}
])";

} // namespace

// Expanding, the canvas is at least 1280 × 720 units at every aspect: the scale follows the
// shorter side against the reference. Not expanding, it blends the two, and a portrait canvas
// is narrower than what was laid out for it.
TEST_F(Canvas, ExpandsToTheReferenceOnBothSidesAtEveryAspect) {
    gk::Engine& engine = world.open(kCorners);
    auto& canvas = world.component<gk::Canvas>("canvas");
    struct Case { gk::vec2 screen; float scale; };
    // The scale is the smaller of width / 1280 and height / 720. For 720 × 1280 these are 0.5625
    // and 1.78, so 0.5625 is used and the canvas measures 1280 × 2276 units. For 1560 × 720 the
    // height decides, giving 1.
    for (Case c : {Case{{1280, 720}, 1.0f}, Case{{2560, 1440}, 2.0f}, Case{{720, 1280}, 0.5625f},
                   Case{{1560, 720}, 1.0f}, Case{{1280, 591}, 591.0f / 720.0f}, Case{{960, 720}, 0.75f}}) {
        EXPECT_FLOAT_EQ(canvas.scaleFactor(c.screen), c.scale) << c.screen.x << " x " << c.screen.y;
        gk::vec2 size = canvas.size(c.screen);
        // Dividing the screen by a rounded scale can land a hair under the reference, hence the
        // small allowance.
        EXPECT_GE(size.x, 1280.0f - 1e-3f);
        EXPECT_GE(size.y, 720.0f - 1e-3f);
        engine.input().setScreenSize(c.screen);
        EXPECT_TRUE(gk::layoutFaults(engine).empty()) << c.screen.x << " x " << c.screen.y;
    }
    canvas.expand = false;
    // The two ratios, 0.5625 and 1.78, multiply to 1, so their even blend on a logarithmic scale
    // is 1 and the canvas is just 720 units wide.
    EXPECT_FLOAT_EQ(canvas.scaleFactor({720, 1280}), 1.0f);
    engine.input().setScreenSize({720, 1280});
    auto faults = gk::layoutFaults(engine);
    ASSERT_EQ(faults.size(), 1u);
    // The middle button is 1200 wide around x = 360, so it starts at -240; its height of 100
    // around y = 640 starts at 590. The corner buttons still fit, which leaves one fault.
    EXPECT_NE(faults[0].find("\"canvas/middle\" at (-240, 590) 1200 x 100 leaves the screen"), std::string::npos) << faults[0];
}

// The lowest band of the notice that covers no control a player can reach: buttons in the two
// lowest bands push it to the third; a button under a panel drawn above it pushes nothing.
TEST_F(Layout, NoticesGoToTheLowestBandThatCoversNoButton) {
    gk::Engine& engine = world.open(R"([
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "low", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 80], "sizeDelta": [200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "second", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [300, 170], "sizeDelta": [200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "hiddenThird", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 255], "sizeDelta": [200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "panel", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 255], "sizeDelta": [400, 100]},
        {"type": "Image"}]}
    ])");
    // Turned on before the frame whose view is searched further down for the drawn notice.
    engine.wantView = true;
    EXPECT_FALSE(engine.noticeRect());
    engine.showNotice("Progress cannot be saved: disk full", 2.0f);
    world.frames(1);
    std::optional<gk::Rect> notice = engine.noticeRect();
    ASSERT_TRUE(notice);
    // The third band starts at 230.4. "hiddenThird" spans 225 to 285 there, but the panel spans
    // 205 to 305 and is wider, so no part of that button can be pressed.
    EXPECT_FLOAT_EQ(notice->min.y, 720 * 0.32f);
    // The fully covered button is not reported as an overlap either.
    EXPECT_TRUE(gk::layoutFaults(engine).empty());
    // The notice is drawn where it was placed.
    bool drawn = false;
    for (const auto& d : engine.view().ui) drawn = drawn || (d.kind == gk::UiDraw::Rect && d.rect == gk::vec4(notice->min, notice->size));
    EXPECT_TRUE(drawn);
    // Without the panel the third band is taken too.
    world.object("panel").setActive(false);
    // Asked without a frame in between: the place is worked out from the current layout, and the
    // uncovered button pushes the notice up to 360.
    EXPECT_FLOAT_EQ(engine.noticeRect()->min.y, 720 * 0.5f);
    // With the earlier frame this makes 131 frames, about 2.18 s, which is past the 2 s asked for.
    world.frames(130);
    EXPECT_FALSE(engine.noticeRect()) << "gone after its time";
    // Two buttons on each other are a fault of the layout.
    world.component<gk::RectTransform>("second").anchoredPosition = gk::vec2(100, 80);
    auto faults = gk::layoutFaults(engine);
    // "second" now spans x 640 to 840 and "low" 540 to 740 at the same height, so they share 100
    // units. The pair counts as one fault, not one for each button.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("overlap"), std::string::npos) << faults[0];
}
