// SDL events as a touch screen and a mouse send them, through the event pump into the engine's
// input, and on to the UI's press, drag and release events: the joystick follows a finger, a
// button clicks under the mouse. And what the window does when it goes to the background.

#include "app/Frame.h"
#include "engine/Audio.h"
#include "engine/ShowHide.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlEvents.h"
#include "player/MobileInput.h"
#include "tests/support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// In the 1280 x 720 window, measured from the bottom left, the stick's centre is at (200, 200)
// with a radius of 100, and the button's centre is at (1280 - 100, 720 - 100) = (1180, 620). The
// tests' coordinates depend on these numbers. The knob is no raycast target, so a press on it
// reaches the stick underneath.
const char* kControls = R"([
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "stick", "parent": "canvas", "tag": "MobileJoystick", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [200, 200]},
    {"type": "Image"}, {"type": "MobileInput"}]},
  {"id": "knob", "parent": "stick", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image", "raycastTarget": false}]},
  {"id": "lamp", "components": [{"type": "ShowHide"}]},
  {"id": "button", "parent": "canvas", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -100], "sizeDelta": [100, 100]},
    {"type": "Image"}, {"type": "Button", "onClick": [{"target": "lamp", "component": "ShowHide", "handler": "Toggle"}]}]}
])";

class SdlInputToUi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The SDL queue belongs to the whole process, so leftovers of an earlier test would
        // otherwise be pumped in with this test's events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        gk::EventPumpDef def;
        def.openDevices = false;
        pump = std::make_unique<gk::SdlEventPump>(def);
        pump->setWindowSize({1280, 720}, {1280, 720});
        world.open(kControls);
        world.frames(1);
    }
    // The pump is reset by hand because members are destroyed only after TearDown, when the event
    // subsystem has already been given back.
    void TearDown() override {
        pump.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // SDL gives finger positions as fractions of the window from the top left.
    void finger(Uint32 type, float x, float yUp) {
        SDL_Event e{};
        e.type = type;
        // Down, motion and up carry the same ids, which makes them one finger's gesture.
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 42;
        e.tfinger.x = x / 1280.0f;
        // The tests count y upwards, SDL downwards: yUp 200 becomes 1 - 200/720, about 0.72.
        e.tfinger.y = 1.0f - yUp / 720.0f;
        // SDL copies the event into its queue, so the local may go; nothing reads it until frame()
        // pumps.
        SDL_PushEvent(&e);
    }
    // Mouse positions are whole pixels from the top left, not fractions: yUp 620 becomes y 100.
    void mouse(Uint32 type, int x, int yUp) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the type decides which member may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = 720 - yUp;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = 720 - yUp;
        }
        SDL_PushEvent(&e);
    }
    // Pumping comes first, so the frame that follows already sees the events pushed before the
    // call.
    void frame() {
        pump->pump(world.engine().input());
        world.frames(1);
    }

    gk::test::TestWorld world;
    std::unique_ptr<gk::SdlEventPump> pump;
};

} // namespace

TEST_F(SdlInputToUi, JoystickFollowsAFingerFromPressThroughDragToRelease) {
    auto& stick = world.component<gk::MobileInput>("stick");
    // 50 px right of the centre, over the radius of 100, gives 0.5.
    finger(SDL_FINGERDOWN, 250, 200); // half way to the right rim
    frame();
    EXPECT_NEAR(stick.InputV.x, 0.5f, 1e-3);
    EXPECT_NEAR(stick.InputV.y, 0.0f, 1e-3);
    finger(SDL_FINGERMOTION, 200, 400); // far above the rim: clipped to length 1
    frame();
    EXPECT_NEAR(stick.InputV.x, 0.0f, 1e-3);
    EXPECT_NEAR(stick.InputV.y, 1.0f, 1e-3);
    // The knob moves in pixels from the stick's centre, so the clipped length 1 puts it on the
    // rim, at 100.
    EXPECT_NEAR(world.component<gk::RectTransform>("knob").anchoredPosition.y, 100.0f, 1e-2);
    finger(SDL_FINGERUP, 200, 400);
    frame();
    EXPECT_EQ(stick.InputV, gk::vec2(0.0f));
    EXPECT_EQ(world.component<gk::RectTransform>("knob").anchoredPosition, gk::vec2(0.0f));
}

TEST_F(SdlInputToUi, MouseClickOnAButtonRunsItsBinding) {
    // Toggle flips whatever state it finds, so the final check means a click only if the lamp
    // starts active.
    ASSERT_TRUE(world.object("lamp").activeSelf());
    mouse(SDL_MOUSEMOTION, 1180, 620);
    mouse(SDL_MOUSEBUTTONDOWN, 1180, 620);
    frame();
    EXPECT_TRUE(world.component<gk::Button>("button").pressed());
    mouse(SDL_MOUSEBUTTONUP, 1180, 620);
    frame();
    EXPECT_FALSE(world.object("lamp").activeSelf());
}

TEST(WindowFocus, BackgroundPausesSoundAndWritesTheSettingsForegroundResumes) {
    gk::test::TestWorld world;
    auto backend = std::make_unique<gk::MemoryStoreBackend>();
    // Ownership moves into the engine below; this plain pointer stays for looking at what was
    // saved.
    gk::MemoryStoreBackend* disk = backend.get();
    world.write("Empty.json", R"({"objects": []})");
    world.build({"Empty.json"});
    gk::Engine& engine = world.start(std::move(backend));
    engine.store().setText("Music", "no");
    gk::VoiceId door = engine.audio().backend().play("door", 1.0f, false); // 1.2 s long
    gk::followFocus(engine, true, false);
    EXPECT_EQ(disk->saved.at("Music").text, "no") << "written at once, not at the end of a frame";
    // 5 s is well past the sound's 1.2 s, so it would have ended here had it not been paused.
    engine.audio().backend().update(5.0f);
    EXPECT_TRUE(engine.audio().backend().playing(door)) << "paused in the background";
    gk::followFocus(engine, false, true);
    // The same 5 s now runs the sound out, which shows that it was resumed.
    engine.audio().backend().update(5.0f);
    EXPECT_FALSE(engine.audio().backend().playing(door));
}
