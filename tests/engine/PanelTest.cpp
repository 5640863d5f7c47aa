// Panels own the screen: Escape closes the topmost one, the pause key waits until none is open,
// and the play screen's transient texts are not drawn over an open panel.

#include "engine/Panel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Probe.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using gk::test::Probe;

namespace {

// A pause key that opens "pause" (a panel closed by its resume button), a settings panel that
// closes with its own button, a panel without a close button, a caption under panels, and a HUD
// under panels with a take button (E presses it) and a panel of its own.
const char* kScreen = R"([
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "pauseKey", "parent": "canvas", "components": [
    {"type": "KeyBinding", "key": "Escape", "blockedByPanel": true, "onPress": [{"target": "pause", "component": "Panel", "handler": "Open"}]}]},
  {"id": "pause", "parent": "canvas", "active": false, "components": [{"type": "Panel", "close": "resume"}]},
  {"id": "resume", "parent": "pause", "components": [{"type": "Probe", "label": "resume", "other": "pause"},
    {"type": "Button", "onClick": [{"target": "resume", "component": "Probe", "handler": "Touch"}]}]},
  {"id": "settings", "parent": "canvas", "active": false, "components": [{"type": "Panel", "close": "closeSettings"}]},
  {"id": "closeSettings", "parent": "settings", "components": [{"type": "Probe", "label": "close", "other": "settings"},
    {"type": "Button", "onClick": [{"target": "closeSettings", "component": "Probe", "handler": "Touch"}]}]},
  {"id": "verdict", "parent": "canvas", "active": false, "components": [{"type": "Panel"}]},
  {"id": "caption", "parent": "canvas", "components": [{"type": "Text", "text": "[a scream]"}, {"type": "UnderPanel"}]},
  {"id": "hud", "parent": "canvas", "components": [{"type": "UnderPanel"}]},
  {"id": "take", "parent": "hud", "components": [{"type": "Image"}, {"type": "Probe", "label": "take", "other": "hud"},
    {"type": "Button", "onClick": [{"target": "take", "component": "Probe", "handler": "Touch"}]}, {"type": "KeyBinding", "key": "E"}]},
  {"id": "rate", "parent": "hud", "active": false, "components": [{"type": "Panel"}]},
  {"id": "rateText", "parent": "rate", "components": [{"type": "Text", "text": "Rate us?"}]}
])";

// Each test gets its own world, but Probe::calls is static and outlives it, so SetUp clears the
// calls before the scene opens. Without that, a count such as "resume:touched" would include
// presses from earlier tests. The one frame run at the end lets the screen settle before a key is
// pressed.
struct Panels : ::testing::Test {
    gk::test::TestWorld world;
    void SetUp() override {
        Probe::calls.clear();
        world.open(kScreen);
        world.frames(1);
    }
    // A full press and release, each given a frame of its own. The release needs its frame so that
    // the next call is a new press and not a key still held.
    void escape() {
        world.engine().input().key("Escape", true);
        world.frames(1);
        world.engine().input().key("Escape", false);
        world.frames(1);
    }
    // Reads the object's own active flag. It says nothing about drawing: under an open panel the
    // caption stays active and is still not drawn, which is why drawn() exists.
    bool shown(const char* id) { return world.object(id).activeSelf(); }
    // Looks for the object's own graphic in the canvas's draw list, so the id must belong to an
    // object that carries one, as caption, take and rateText do with their Text or Image.
    bool drawn(const char* id) {
        auto graphics = gk::Canvas::graphicsInOrder(world.object(id).scene());
        auto* g = world.object(id).getComponent<gk::Graphic>();
        return std::find(graphics.begin(), graphics.end(), g) != graphics.end();
    }
    bool captionDrawn() { return drawn("caption"); }
};

} // namespace

TEST_F(Panels, EscapeClosesTheTopmostPanelAndPausesOnlyWithNoneOpen) {
    escape();
    EXPECT_TRUE(shown("pause")) << "no panel open: the pause key acts";
    // The panel is shown by setActive and not by its Open handler, and no frame runs before the
    // key goes down. It must therefore count as the topmost panel by being shown, however that
    // came about.
    world.object("settings").setActive(true);
    escape();
    EXPECT_FALSE(shown("settings")) << "the panel shown last closes first";
    EXPECT_TRUE(shown("pause"));
    escape();
    EXPECT_FALSE(shown("pause"));
    // The Probe is touched by the resume button's onClick, so a count of 1 shows that Escape
    // closed the panel by way of its "close" button. The pause key listens to the same Escape, so
    // it must not act on the press that closed the last panel.
    EXPECT_EQ(Probe::count("resume:touched"), 1) << "one press closed the pause panel, and did not open it again";
    escape();
    EXPECT_TRUE(shown("pause"));
}

TEST_F(Panels, APanelWithoutACloseButtonTakesEscapeAndDoesNothing) {
    // The verdict panel names no "close" object, so Escape has no button to press. The panel is
    // still open, though, and that alone holds back the pause key through blockedByPanel.
    world.object("verdict").setActive(true);
    escape();
    EXPECT_TRUE(shown("verdict"));
    EXPECT_FALSE(shown("pause")) << "no pause over a panel that wants an answer";
}

TEST_F(Panels, TransientTextsAreNotDrawnOverAnOpenPanel) {
    EXPECT_TRUE(captionDrawn());
    world.object("settings").setActive(true);
    world.frames(1);
    EXPECT_FALSE(captionDrawn());
    // Hiding must come from leaving the graphic out of the draw list, not from emptying the text,
    // or the caption could not come back once the panel closes.
    EXPECT_EQ(world.component<gk::Text>("caption").text, "[a scream]") << "its owner's text is left alone";
    world.object("settings").setActive(false);
    world.frames(1);
    EXPECT_TRUE(captionDrawn());
}

TEST_F(Panels, ThePlayScreenIsNeitherDrawnNorPressedBesideAnOpenPanel) {
    world.object("settings").setActive(true);
    world.frames(1);
    EXPECT_FALSE(drawn("take"));
    world.engine().input().key("E", true);
    world.frames(1);
    // The key is let go while the panel is still open, so that the press further down is a new
    // one. Were it held, that press would prove nothing about the button working again.
    world.engine().input().key("E", false);
    world.frames(1);
    EXPECT_EQ(Probe::count("take:touched"), 0) << "its key does not press a button that is not on the screen";
    world.object("settings").setActive(false);
    world.frames(1);
    EXPECT_TRUE(drawn("take"));
    world.engine().input().key("E", true);
    world.frames(1);
    EXPECT_EQ(Probe::count("take:touched"), 1);
}

// The "rate" panel is a child of the HUD it covers, so the rule cannot be to hide everything below
// an UnderPanel object. What lies inside the open panel stays drawn, while its sibling "take" and
// the separate caption go.
TEST_F(Panels, APanelInsideThePlayScreenIsDrawnWhileTheRestOfItHides) {
    world.object("rate").setActive(true);
    world.frames(1);
    EXPECT_TRUE(drawn("rateText"));
    EXPECT_FALSE(drawn("take"));
    EXPECT_FALSE(drawn("caption"));
}
