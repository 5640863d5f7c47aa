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
    gk::vec2 corner(50, 50); // inside both the panel and the button under it
    EXPECT_EQ(engine.events().pressTargetAt(corner), nullptr) << "the panel covers the button and takes no presses";
    EXPECT_EQ(&engine.events().raycast(corner)->object(), &world.object("panel"));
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
    engine.input().mouseDown(gk::vec2(100 + 310, 120)); // 31 % of the way: 3
    world.frames(1);
    auto& slider = world.component<gk::Slider>("slider");
    EXPECT_FLOAT_EQ(slider.value, 3.0f);
    EXPECT_EQ(Probe::count("t:level 3"), 1);
    EXPECT_FLOAT_EQ(world.component<gk::RectTransform>("fill").anchorMax.x, 0.3f);
    engine.input().mouseMove(gk::vec2(5000, 120)); // dragged past the end: clamped
    world.frames(1);
    EXPECT_FLOAT_EQ(slider.value, 10.0f);
    engine.input().mouseMove(gk::vec2(4000, 120)); // still past the end: no change, no call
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
    {"type": "RectTransform", "sizeDelta": [1200, 100], "portraitSizeDelta": [700, 100]}, {"type": "Image"}, {"type": "Button"}]}
])";

} // namespace

// Expanding, the canvas is at least 1280 × 720 units at every aspect held sideways, and 720 ×
// 1280 held upright, where an element may take a placement of its own: the scale follows the
// shorter side against the reference. Not expanding, it blends the two, and a portrait canvas
// is narrower than what was laid out for it.
TEST_F(Canvas, ExpandsToTheReferenceOnBothSidesAtEveryAspect) {
    gk::Engine& engine = world.open(kCorners);
    auto& canvas = world.component<gk::Canvas>("canvas");
    struct Case {
        gk::vec2 screen;
        float scale;
    };
    for (Case c :
         {Case{{1280, 720}, 1.0f}, Case{{2560, 1440}, 2.0f}, Case{{720, 1280}, 1.0f}, Case{{405, 720}, 0.5625f},
          Case{{1560, 720}, 1.0f}, Case{{1280, 591}, 591.0f / 720.0f}, Case{{960, 720}, 0.75f}}) {
        EXPECT_FLOAT_EQ(canvas.scaleFactor(c.screen), c.scale) << c.screen.x << " x " << c.screen.y;
        // Upright, the canvas lays out from the turned reference, 720 x 1280.
        gk::vec2 reference = gk::Canvas::portrait(c.screen) ? gk::vec2(720, 1280) : gk::vec2(1280, 720);
        gk::vec2 size = canvas.size(c.screen);
        EXPECT_GE(size.x, reference.x - 1e-3f);
        EXPECT_GE(size.y, reference.y - 1e-3f);
        engine.input().setScreenSize(c.screen);
        EXPECT_TRUE(gk::layoutFaults(engine).empty()) << c.screen.x << " x " << c.screen.y;
    }
    // Without its portrait placement the wide button leaves an upright screen.
    world.component<gk::RectTransform>("middle").portraitSizeDelta = gk::vec2(gk::RectTransform::kUnset);
    canvas.expand = false;
    EXPECT_FLOAT_EQ(canvas.scaleFactor({720, 1280}), 1.0f);
    engine.input().setScreenSize({720, 1280});
    auto faults = gk::layoutFaults(engine);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("\"canvas/middle\" at (-240, 590) 1200 x 100 leaves the screen"), std::string::npos)
        << faults[0];
}

// The lowest place of the notice that covers no control a player can reach, in steps of 8 px:
// rows of buttons across the screen push it above them; a row under a panel drawn above it
// pushes nothing.
TEST_F(Layout, NoticesGoToTheLowestBandThatCoversNoButton) {
    gk::Engine& engine = world.open(R"([
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "low", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 80], "sizeDelta": [1200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "second", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 170], "sizeDelta": [1200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "hiddenThird", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 255], "sizeDelta": [1200, 60]},
        {"type": "Image"}, {"type": "Button"}]},
      {"id": "panel", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 255], "sizeDelta": [1240, 100]},
        {"type": "Image"}]}
    ])");
    engine.wantView = true;
    EXPECT_FALSE(engine.noticeRect());
    engine.showNotice("Progress cannot be saved: disk full", 2.0f);
    world.frames(1);
    std::optional<gk::Rect> notice = engine.noticeRect();
    ASSERT_TRUE(notice);
    EXPECT_FLOAT_EQ(notice->min.y, 720 * 0.06f + 8 * 20) << "the first step of 8 px clear of the second row";
    EXPECT_TRUE(gk::layoutFaults(engine).empty());
    // The notice is drawn where it was placed.
    bool drawn = false;
    for (const auto& d : engine.view().ui)
        drawn = drawn || (d.kind == gk::UiDraw::Rect && d.rect == gk::vec4(notice->min, notice->size));
    EXPECT_TRUE(drawn);
    // Without the panel the third row is in the way too.
    world.object("panel").setActive(false);
    EXPECT_FLOAT_EQ(engine.noticeRect()->min.y, 720 * 0.06f + 8 * 31);
    // A notice that wraps to more lines gets a taller box, so its text stays inside it.
    const float twoLines = engine.noticeRect()->size.y;
    engine.showNotice(
        "The scene cannot be loaded: Village.json: cannot read prefab file prefabs/Fence.json: it does not exist, "
        "and a good deal more that a long error may say, line after line, about the files it "
        "tried and the folders it looked in, until it has said all it knows",
        2.0f);
    EXPECT_GT(engine.noticeRect()->size.y, twoLines);
    world.frames(130);
    EXPECT_FALSE(engine.noticeRect()) << "gone after its time";
    // Two buttons on each other are a fault of the layout.
    world.component<gk::RectTransform>("second").anchoredPosition = gk::vec2(0, 80);
    auto faults = gk::layoutFaults(engine);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("overlap"), std::string::npos) << faults[0];
}

namespace {

// A text on its own over the scene, a text on a dark panel, and a button with its label; the
// tests move and recolour them.
const char* kTexts = R"([
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "free", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [600, 40]},
    {"type": "Text", "text": "Cut the power", "fontSize": 28}]},
  {"id": "panel", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [500, 120]},
    {"type": "Image", "color": [0.05, 0.05, 0.06, 0.95], "raycastTarget": false}]},
  {"id": "line", "parent": "panel", "components": [
    {"type": "RectTransform", "sizeDelta": [480, 40]},
    {"type": "Text", "text": "YOU BROKE OUT", "fontSize": 28, "color": [0.95, 0.75, 0.3, 1]}]},
  {"id": "button", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -150], "sizeDelta": [300, 70]},
    {"type": "Image", "color": [0.2, 0.05, 0.05, 0.95]}, {"type": "Button"}]},
  {"id": "label", "parent": "button", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Text", "text": "TRY AGAIN", "fontSize": 28}]},
  {"id": "icon", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [60, -60], "sizeDelta": [64, 64]},
    {"type": "Image", "sprite": "icon-hammer", "raycastTarget": false}]},
  {"id": "wheel", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [700, -60], "sizeDelta": [64, 64]},
    {"type": "Image", "sprite": "ring", "raycastTarget": false}]}
])";

bool mentions(const std::vector<std::string>& faults, const std::string& what) {
    for (const std::string& f : faults)
        if (f.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

// Contrast is taken against every picture the scene may show behind the interface: a text with
// nothing under it reads on no bright wall; a backing or a panel under it makes it readable.
TEST_F(Layout, TextsReadAtFourAndAHalfToOneAgainstWhatIsBehindThem) {
    gk::Engine& engine = world.open(kTexts);
    auto& free = world.component<gk::Text>("free");
    struct Case {
        const char* what;
        gk::vec4 color, backing;
        bool readable;
    };
    const Case cases[] = {
        {"white on nothing", {1, 1, 1, 1}, {0, 0, 0, 0}, false},
        {"white on a dark backing", {1, 1, 1, 1}, {0, 0, 0, 0.66f}, true},
        {"white on a faint backing", {1, 1, 1, 1}, {0, 0, 0, 0.3f}, false},
        {"black on a light backing", {0, 0, 0, 1}, {1, 1, 1, 0.9f}, true},
        {"half-faded white on a dark backing", {1, 1, 1, 0.4f}, {0, 0, 0, 0.9f}, false},
    };
    for (const Case& c : cases) {
        free.color = c.color;
        free.backing = c.backing;
        EXPECT_EQ(gk::worstContrast(engine, free) >= gk::kMinContrast, c.readable)
            << c.what << ": " << gk::worstContrast(engine, free);
        EXPECT_EQ(mentions(gk::layoutFaults(engine), "\"canvas/free\" reads at"), !c.readable) << c.what;
    }
    free.color = gk::vec4(1.0f);
    free.backing = gk::vec4(0, 0, 0, 0);
    EXPECT_NEAR(gk::worstContrast(engine, free), 1.0f, 0.01f) << "white on a white wall";
    // A line on an opaque dark panel and a label on its button face read whatever lies behind.
    EXPECT_GE(gk::worstContrast(engine, world.component<gk::Text>("line")), gk::kMinContrast);
    EXPECT_GE(gk::worstContrast(engine, world.component<gk::Text>("label")), gk::kMinContrast);
    world.component<gk::Image>("panel").color = gk::vec4(0.05f, 0.05f, 0.06f, 0.4f);
    EXPECT_LT(gk::worstContrast(engine, world.component<gk::Text>("line")), gk::kMinContrast)
        << "a see-through panel lets a bright wall through";
}

// A text may not lie on another text, an icon or a control that is not its own, nor leave the
// screen; a button's label on its own button is no fault. Icons may not lie on each other.
TEST_F(Layout, TextsAndIconsOnEachOtherAreFaults) {
    gk::Engine& engine = world.open(kTexts);
    world.component<gk::Text>("free").backing = gk::vec4(0, 0, 0, 0.8f);
    EXPECT_TRUE(gk::layoutFaults(engine).empty()) << gk::layoutFaults(engine).front();
    auto& free = world.component<gk::RectTransform>("free");
    struct Case {
        const char* what;
        gk::vec2 anchor, at;
        const char* fault;
    };
    const Case cases[] = {
        {"over the panel's line", {0.5f, 0.5f}, {0, 100}, "the text \"canvas/panel/line\" at"},
        {"over the button", {0.5f, 0.5f}, {0, -150}, "lies on the control \"canvas/button\""},
        {"over the icon", {0, 1}, {120, -60}, "the icon \"canvas/icon\" at"},
        {"off the bottom", {0.5f, 0}, {0, 5}, "leaves the screen"},
    };
    // Drawn last, the free text lies over the others (drawn first, a panel would hide it).
    world.object("free").transform().setParent(nullptr);
    world.object("free").transform().setParent(&world.object("canvas").transform());
    for (const Case& c : cases) {
        free.anchorMin = free.anchorMax = c.anchor;
        free.anchoredPosition = c.at;
        EXPECT_TRUE(mentions(gk::layoutFaults(engine), c.fault))
            << c.what << ": " << ::testing::PrintToString(gk::layoutFaults(engine));
    }
    free.anchorMin = free.anchorMax = gk::vec2(0.5f, 0);
    free.anchoredPosition = gk::vec2(0, 40);
    EXPECT_TRUE(gk::layoutFaults(engine).empty());
    // An icon on an icon: the wheel's on the sledgehammer's.
    world.component<gk::RectTransform>("wheel").anchoredPosition = gk::vec2(90, -60);
    EXPECT_TRUE(mentions(gk::layoutFaults(engine), "and the icon \"canvas/wheel\" at"))
        << ::testing::PrintToString(gk::layoutFaults(engine));
}

// A key cap laid on a button is a face of its own: over the first letters of the button's label
// it hides them without hiding the label, until the label makes room for it.
TEST_F(Layout, ATextPartlyUnderAFaceDrawnAfterItIsAFault) {
    gk::Engine& engine = world.open(R"([
      {"id": "canvas", "components": [{"type": "Canvas"}]},
      {"id": "button", "parent": "canvas", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 90]},
        {"type": "Image", "color": [0.12, 0.2, 0.3, 0.92]}, {"type": "Button"}]},
      {"id": "label", "parent": "button", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "OPEN BOX", "fontSize": 30}]},
      {"id": "cap", "parent": "button", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [34, 0], "sizeDelta": [40, 40]},
        {"type": "Image", "color": [0.95, 0.88, 0.7, 0.95], "raycastTarget": false}]}
    ])");
    EXPECT_TRUE(mentions(gk::layoutFaults(engine), "lies partly under \"canvas/button/cap\""))
        << ::testing::PrintToString(gk::layoutFaults(engine));
    auto& label = world.component<gk::RectTransform>("label");
    label.anchoredPosition = gk::vec2(28, 0);
    label.sizeDelta = gk::vec2(-56, 0);
    EXPECT_FALSE(mentions(gk::layoutFaults(engine), "partly under"))
        << ::testing::PrintToString(gk::layoutFaults(engine));
}

// At 640 x 360 a canvas laid out for 1280 x 720 is drawn at half size: a text of 20 units is 10
// pixels high there, too small; a window below that size promises nothing.
TEST_F(Layout, TextsUnderTwelvePixelsOnSupportedScreensAreFaults) {
    gk::Engine& engine = world.open(kTexts);
    world.component<gk::Text>("free").backing = gk::vec4(0, 0, 0, 0.8f);
    world.component<gk::Text>("free").fontSize = 20;
    EXPECT_FALSE(mentions(gk::layoutFaults(engine), "px high")) << "20 px at 1280 x 720";
    engine.input().setScreenSize({640, 360});
    EXPECT_TRUE(mentions(gk::layoutFaults(engine), "\"canvas/free\" is 10 px high, under 12"));
    engine.input().setScreenSize({480, 270});
    EXPECT_FALSE(mentions(gk::layoutFaults(engine), "px high"));
    engine.input().setScreenSize({640, 360});
    world.component<gk::Text>("free").fontSize = 24;
    EXPECT_FALSE(mentions(gk::layoutFaults(engine), "px high"));
}

// A notice keeps clear of the texts and icons on the screen, as of the controls: a text in the
// lowest band pushes it up a band.
TEST_F(Layout, NoticesKeepClearOfTexts) {
    gk::Engine& engine = world.open(kTexts);
    world.component<gk::Text>("free").backing = gk::vec4(0, 0, 0, 0.8f);
    engine.showNotice("Multiplayer mode will be available in the next updates!", 2.0f);
    world.frames(1);
    world.component<gk::RectTransform>("free").anchoredPosition = gk::vec2(0, 720 * 0.08f + 20);
    std::optional<gk::Rect> notice = engine.noticeRect();
    ASSERT_TRUE(notice);
    gk::Rect text = world.component<gk::Text>("free").glyphRect();
    EXPECT_TRUE(notice->min.y >= text.max().y || notice->max().y <= text.min.y || notice->min.x >= text.max().x ||
                notice->max().x <= text.min.x)
        << "clear of the text";
    EXPECT_TRUE(gk::layoutFaults(engine).empty()) << ::testing::PrintToString(gk::layoutFaults(engine));
}

// Extents follow the face's advances and wrap at the rect's width as the font renderer does.
TEST(TextExtent, WrapsAtSpacesWithinTheWidth) {
    gk::vec2 one = gk::textExtent("Cut the power", 24, 0);
    EXPECT_NEAR(one.y, 24 * 1.17f, 0.01f);
    EXPECT_GT(one.x, 24 * 5.0f);
    EXPECT_LT(one.x, 24 * 9.0f);
    gk::vec2 two = gk::textExtent("Cut the power: the hatch on the north side of house four", 24, one.x * 2.0f);
    EXPECT_NEAR(two.y, 2 * 24 * 1.17f, 0.01f) << "wraps into two lines";
    EXPECT_LE(two.x, one.x * 2.0f);
    EXPECT_NEAR(gk::textExtent("A\nB", 24, 0).y, 2 * 24 * 1.17f, 0.01f) << "a new line";
}

// A sentence broken over two lines is broken near its middle: greedy breaks left "four" alone
// on the hint line's second line. The lines keep the words in order, need no more lines than
// the greedy breaks, and a text that fits or has its own line breaks is left as it is.
TEST(BalancedLines, BreaksNearTheMiddleInAsFewLines) {
    const std::string hint = "Find the dynamite: the storeroom of house four";
    float whole = gk::textExtent(hint, 24, 0).x;
    // Greedy: all but the last word on the first line.
    float box = whole - gk::textExtent("four", 24, 0).x * 0.5f;
    std::vector<std::string> greedy = gk::wrappedLines(hint, 24, box);
    ASSERT_EQ(greedy.size(), 2u);
    ASSERT_EQ(greedy[1], "four");

    std::string balanced = gk::balancedLines(hint, 24, box);
    std::vector<std::string> lines = gk::wrappedLines(balanced, 24, box);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + " " + lines[1], hint);
    float a = gk::textExtent(lines[0], 24, 0).x, b = gk::textExtent(lines[1], 24, 0).x;
    EXPECT_LT(std::abs(a - b), whole * 0.3f) << lines[0] << " / " << lines[1];
    EXPECT_LE(std::max(a, b), box * gk::kWrapSlack) << "the renderer does not break it once more";

    EXPECT_EQ(gk::balancedLines(hint, 24, whole + 1.0f), hint) << "fits on one line";
    EXPECT_EQ(gk::balancedLines("Cut the power\nnow", 24, whole), "Cut the power\nnow");
    EXPECT_EQ(gk::balancedLines(hint, 24, 0.0f), hint) << "never wrapped";
}

// What a player reads on a control stays whole and on it: a word wider than its box is broken
// in two by the font renderer ("dynamit" over "e"); a label's backing stays on its face, inside
// the disc of a round button (a text of two lines is drawn, backing and all, as wide as its box);
// and a round picture is drawn round.
TEST_F(Layout, LabelsStayWholeAndOnTheirControls) {
    gk::Engine& engine = world.open(kTexts);
    world.component<gk::Text>("free").backing = gk::vec4(0, 0, 0, 0.8f);
    auto& face = world.component<gk::Image>("button");
    auto& box = world.component<gk::RectTransform>("button");
    auto& labelBox = world.component<gk::RectTransform>("label");
    auto& label = world.component<gk::Text>("label");
    label.backing = gk::vec4(0, 0, 0, 0.66f);
    struct Case {
        const char* what;
        const char* sprite;
        gk::vec2 button, label; // sizes; a label of (0, 0) fills the button
        const char* text;
        const char* fault; // nullptr: none
    };
    const Case cases[] = {
        {"a long word in a narrow box", "", {110, 70}, {0, 0}, "dynamite", "breaks inside the word \"dynamite\""},
        {"the same word with room", "", {140, 70}, {0, 0}, "dynamite", nullptr},
        {"two lines on a round button", "circle", {130, 130}, {0, 0}, "TORCH: ON", "spills out of \"canvas/button\""},
        {"two lines on a narrow label", "circle", {130, 130}, {-40, -60}, "TORCH ON", nullptr},
        {"one line wider than a plain face", "", {100, 70}, {60, 0}, "TRY AGAIN", "spills out of \"canvas/button\""},
    };
    for (const Case& c : cases) {
        face.sprite = c.sprite;
        box.sizeDelta = c.button;
        labelBox.sizeDelta = c.label;
        label.text = c.text;
        label.fontSize = 24;
        auto faults = gk::layoutFaults(engine);
        if (c.fault) EXPECT_TRUE(mentions(faults, c.fault)) << c.what << ": " << ::testing::PrintToString(faults);
        else EXPECT_TRUE(faults.empty()) << c.what << ": " << ::testing::PrintToString(faults);
    }
    world.component<gk::RectTransform>("wheel").sizeDelta = gk::vec2(300, 64);
    EXPECT_TRUE(
        mentions(gk::layoutFaults(engine), "the round picture \"canvas/wheel\" at (550, 628) 300 x 64 is squashed"))
        << ::testing::PrintToString(gk::layoutFaults(engine));
}
