/*
 * Feeds hand-built SDL events to SdlEventPump and checks what reaches the engine's Input. The
 * fixture's helpers push events onto SDL's queue, pump.pump(input) takes them off in order, and a
 * test then reads Input, the pointer changes that beginFrame() returns, or the PumpResult. Events
 * pushed before one pump count as one frame's worth, so where a test places its pump calls is part
 * of what it checks. SDL's queue is shared by the whole process, while the pump and the Input are
 * new for each test.
 */
#include "platform/sdl/SdlEvents.h"

#include "engine/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace gk {
namespace {

// The pump only reads SDL's queue, so these tests need SDL's event subsystem and no window.
class SdlEventPumpTest : public ::testing::Test {
protected:
    // The flush empties the shared queue, so that events left by an earlier test or posted by SDL
    // while starting up can't reach this test's first pump and upset its counts.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // The pad tests send their own controller events and open nothing, and the vibration test
    // builds on this definition because it needs a pump without rumble.
    static EventPumpDef noDevices() {
        EventPumpDef def;
        def.openDevices = false;
        return def;
    }

    // SDL copies the event into its queue, so the parameter may go out of scope at once.
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error, hence the exact comparison.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // As in real SDL touch events, x and y are fractions of the window from 0 to 1, measured from
    // the top left.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }

    // Here x and y are window units from the top left, not pixels. The default 0 for which stands
    // for an ordinary mouse; SDL_TOUCH_MOUSEID would mark an event that SDL made from a touch.
    static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }

    // Only the scancode is filled in and the keycode stays 0, so these tests pass only if the pump
    // identifies a key by its place on the keyboard and not by its layout's letter.
    static void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }

    // Takes -1 to 1 and scales it to SDL's signed 16-bit range, dropping the fraction: 1 becomes
    // 32767, -1 becomes -32767 and 0.6 becomes 19660. A value outside that range would not fit.
    static void padAxis(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value * 32767.0f);
        push(e);
    }

    static void padButton(SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(button);
        push(e);
    }

    // For a size event data1 and data2 carry the new width and height; the focus and minimise
    // events leave them at 0.
    static void window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.data1 = data1;
        e.window.data2 = data2;
        push(e);
    }

    // A lifted finger can still be listed in its Ended phase. Skipping those entries makes nullptr
    // mean that no live touch has this id, even in the frame of the lift.
    static const Touch* touch(const Input& input, int id) {
        for (const Touch& t : input.touches()) {
            if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
        }
        return nullptr;
    }

    Input input;
    // Built with the fixture, before SetUp starts SDL's event subsystem, and destroyed after
    // TearDown has quit it.
    SdlEventPump pump{noDevices()};
};

TEST_F(SdlEventPumpTest, GivesFingersSmallIdsInOrderAndKeepsThemForTheLifeOfATouch) {
    // SDL's own ids are arbitrary and here deliberately out of order, so 0, 1 and 2 can only come
    // from the order of landing.
    finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f);
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f);
    pump.pump(input);
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[2].fingerId, 2);

    // The middle finger lifts while a new one lands in the same pump: no id is shared in a frame.
    finger(SDL_FINGERUP, 42, 0.5f, 0.5f);
    // Finger 42 has just given up id 1, but that id is held back until this pump is over. With 0
    // and 2 still in use, the new finger gets 3.
    finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f);
    finger(SDL_FINGERMOTION, 9001, 0.2f, 0.1f);
    pump.pump(input);
    input.beginFrame();
    EXPECT_EQ(touch(input, 1), nullptr);
    ASSERT_NE(touch(input, 3), nullptr);
    ASSERT_NE(touch(input, 0), nullptr);
    // No window size was set, so the pump's default width of 1280 applies: 0.2 * 1280 = 256.
    EXPECT_FLOAT_EQ(touch(input, 0)->position.x, 0.2f * 1280.0f);

    // From the next pump on, the freed id is the lowest free one again.
    finger(SDL_FINGERDOWN, 8, 0.6f, 0.6f);
    pump.pump(input);
    ASSERT_NE(touch(input, 1), nullptr);
    EXPECT_FLOAT_EQ(touch(input, 1)->position.x, 0.6f * 1280.0f);
}

TEST_F(SdlEventPumpTest, PlacesFingersInWindowPixelsFromTheBottomLeft) {
    pump.setWindowSize({640, 360}, {1280, 720}); // a high-DPI window: two pixels per unit
    finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f);
    pump.pump(input);
    ASSERT_EQ(input.touchCount(), 1);
    // Positions use the pixel size, not the unit size: x is 0.25 * 1280 = 320. SDL measures y
    // downwards, so it is flipped: 720 - 0.25 * 720 = 540.
    EXPECT_FLOAT_EQ(input.touches()[0].position.x, 320.0f);
    EXPECT_FLOAT_EQ(input.touches()[0].position.y, 540.0f);
}

TEST_F(SdlEventPumpTest, MakesTheLeftMouseButtonPointerMinusOne) {
    pump.setWindowSize({640, 360}, {1280, 720});
    mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
    // The right button must add no pointer change. If it did, there would be more than the three
    // counted below.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONUP, 100, 60);
    pump.pump(input);
    std::vector<PointerChange> changes = input.beginFrame();
    ASSERT_EQ(changes.size(), 3u); // down, move to the release point, up
    EXPECT_EQ(changes[1].kind, PointerChange::Move);
    EXPECT_EQ(changes[0].kind, PointerChange::Down);
    EXPECT_EQ(changes[0].pointerId, -1);
    // Two pixels per unit and a flipped y turn (50, 60) into (100, 720 - 120) = (100, 600). The
    // release at (100, 60) becomes (200, 600) in the same way.
    EXPECT_EQ(changes[0].position, glm::vec2(100.0f, 600.0f));
    EXPECT_EQ(changes[2].kind, PointerChange::Up);
    EXPECT_EQ(changes[2].position, glm::vec2(200.0f, 600.0f));
    EXPECT_FALSE(input.mouseHeld());
}

// Mouse look: with the right button held, or after Tab, the mouse's motion is look motion (y up,
// window pixels) and no pointer move; Escape lets the pointer go even while the button is held.
TEST_F(SdlEventPumpTest, CapturesTheMouseForLookingWhileTheRightButtonIsHeldOrAfterTab) {
    pump.setWindowSize({640, 360}, {1280, 720});
    // The absolute position and the relative motion are set separately, because the pump uses the
    // first for a free pointer and the second while it is captured.
    auto motion = [](int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    };
    // One whole frame: the pump collects the motion, and beginFrame() makes it readable through
    // mouseLook() for that frame alone.
    auto frame = [&] {
        pump.pump(input);
        return input.beginFrame();
    };
    motion(100, 100, 5, 5);
    EXPECT_EQ(frame().size(), 0u) << "a free mouse with no button down moves no pointer";
    EXPECT_EQ(input.mouseLook(), glm::vec2(0.0f));
    EXPECT_EQ(input.mousePosition(), glm::vec2(200.0f, 520.0f));

    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    motion(110, 95, 10, -5);
    motion(120, 95, 10, 0);
    frame();
    // The two motions add up before scaling: x is (10 + 10) * 2 = 40, and y is -(-5 + 0) * 2 = 10,
    // since SDL counts upward motion as negative.
    EXPECT_EQ(input.mouseLook(), glm::vec2(40.0f, 10.0f));
    EXPECT_EQ(input.mousePosition(), glm::vec2(200.0f, 520.0f)) << "the pointer stays put";
    frame();
    EXPECT_EQ(input.mouseLook(), glm::vec2(0.0f)) << "each frame gets its own motion";

    key(SDL_SCANCODE_ESCAPE, true);
    motion(130, 95, 10, 0);
    frame();
    EXPECT_EQ(input.mouseLook(), glm::vec2(0.0f)) << "Escape lets go while the button is held";
    EXPECT_TRUE(input.getKeyDown("Escape")) << "and still reaches the game";
    key(SDL_SCANCODE_ESCAPE, false);
    // With the button up again, any capture seen from here on can come from Tab alone.
    mouseButton(SDL_MOUSEBUTTONUP, 130, 95, SDL_BUTTON_RIGHT);

    // Press and release arrive in the same pump. The press switches the capture and the release
    // must not undo it, so the motion after them already counts as looking: (-3, 2) becomes (-6,
    // -4).
    key(SDL_SCANCODE_TAB, true);
    key(SDL_SCANCODE_TAB, false);
    motion(140, 95, -3, 2);
    frame();
    EXPECT_EQ(input.mouseLook(), glm::vec2(-6.0f, -4.0f)) << "Tab captures without a button";
    key(SDL_SCANCODE_TAB, true);
    motion(150, 95, 7, 0);
    frame();
    EXPECT_EQ(input.mouseLook(), glm::vec2(0.0f)) << "and Tab again lets go";
    key(SDL_SCANCODE_TAB, false);

    // The game pausing lets go as Escape does (the window asks when the pause panel opens).
    key(SDL_SCANCODE_TAB, true);
    key(SDL_SCANCODE_TAB, false);
    frame();
    EXPECT_TRUE(pump.captured());
    // Works between pumps, without any event, and shows in captured() at once.
    pump.releaseCapture();
    EXPECT_FALSE(pump.captured());
    motion(160, 95, 4, 0);
    frame();
    EXPECT_EQ(input.mouseLook(), glm::vec2(0.0f));
    key(SDL_SCANCODE_TAB, true);
    frame();
    EXPECT_TRUE(pump.captured()) << "Tab captures again afterwards";
}

TEST_F(SdlEventPumpTest, EndsATouchWhereTheFingerLifts) {
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 2, 0.75f, 0.5f); // moved without a motion event in between
    pump.pump(input);
    std::vector<PointerChange> changes = input.beginFrame();
    // The first finger lifts where it landed and gives Down and Up. The second lifts elsewhere, so
    // a Move to that spot comes before its Up: Down, Move, Up. Its end is at 0.75 * 1280 = 960 and
    // 720 - 0.5 * 720 = 360.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[1].kind, PointerChange::Up);
    EXPECT_EQ(changes[3].kind, PointerChange::Move);
    EXPECT_EQ(changes[4].kind, PointerChange::Up);
    EXPECT_EQ(changes[4].position, glm::vec2(960.0f, 360.0f));
}

TEST_F(SdlEventPumpTest, IgnoresMouseEventsMadeFromTouchesAndTouchesMadeFromTheMouse) {
    // SDL can report one touch a second time as a mouse event, and a mouse click as a touch,
    // marking each copy with a special id. Counting the copies would press twice, so only finger 3
    // may come through, as pointer 0.
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 4, 0.2f, 0.2f, SDL_MOUSE_TOUCHID);
    pump.pump(input);
    std::vector<PointerChange> changes = input.beginFrame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].pointerId, 0);
    EXPECT_FALSE(input.mouseHeld());
}

TEST_F(SdlEventPumpTest, NamesKeysAfterTheirPlace) {
    struct Case {
        SDL_Scancode code;
        const char* name;
    };
    const Case cases[] = {
        {SDL_SCANCODE_E, "E"}, {SDL_SCANCODE_W, "W"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_X, "X"}, {SDL_SCANCODE_7, "7"}, {SDL_SCANCODE_LEFT, "Left"},   {SDL_SCANCODE_AC_BACK, "Escape"},
    };
    // Each key is released and checked before the next one goes down. That matters for Escape,
    // which two scancodes share: a hold left over from the first would hide a failure of the
    // second.
    for (const Case& c : cases) {
        key(c.code, true);
        pump.pump(input);
        EXPECT_TRUE(input.getKey(c.name)) << c.name;
        key(c.code, false);
        pump.pump(input);
        EXPECT_FALSE(input.getKey(c.name)) << c.name;
    }
}

TEST_F(SdlEventPumpTest, DrivesTheAxesWithWasdAndArrows) {
    struct Case {
        SDL_Scancode code;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, 0, 1},  {SDL_SCANCODE_S, 0, -1},    {SDL_SCANCODE_A, -1, 0},    {SDL_SCANCODE_D, 1, 0},
        {SDL_SCANCODE_UP, 0, 1}, {SDL_SCANCODE_DOWN, 0, -1}, {SDL_SCANCODE_LEFT, -1, 0}, {SDL_SCANCODE_RIGHT, 1, 0},
    };
    // The axis jumps to its full value in the pump that sees the press and back to exactly 0 in
    // the one that sees the release, with no easing. Both axes are checked, so a key that leaks
    // into the other one is caught.
    for (const Case& c : cases) {
        key(c.code, true);
        pump.pump(input);
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical) << SDL_GetScancodeName(c.code);
        key(c.code, false);
        pump.pump(input);
        EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
        EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    }
}

TEST_F(SdlEventPumpTest, HoldsJumpWhileSpaceOrPadAIsDown) {
    key(SDL_SCANCODE_SPACE, true);
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    // A repeat must not count as a second press. If it did, the single release below would leave
    // one hold over, and Space would still read as held after the pad lets go.
    key(SDL_SCANCODE_SPACE, true, true); // auto-repeat
    key(SDL_SCANCODE_SPACE, false);
    pump.pump(input);
    // The pad still holds both names after the keyboard let go.
    EXPECT_TRUE(input.getKey("Space"));
    EXPECT_TRUE(input.getKey("Jump"));
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    pump.pump(input);
    EXPECT_FALSE(input.getKey("Space"));
    EXPECT_FALSE(input.getKey("Jump"));
}

TEST_F(SdlEventPumpTest, ShakeKeyAlternatesTheAccelerationEachFrame) {
    key(SDL_SCANCODE_X, true);
    float previous = 0.0f;
    for (int frame = 0; frame < 4; ++frame) {
        pump.pump(input);
        glm::vec3 g = input.acceleration();
        EXPECT_FLOAT_EQ(std::abs(g.x), 2.5f);
        // The first frame has no predecessor to compare with. Which sign comes first is left open;
        // only the flip on each pump matters.
        if (frame > 0) { EXPECT_EQ(g.x, -previous) << "frame " << frame; }
        previous = g.x;
    }
    key(SDL_SCANCODE_X, false);
    pump.pump(input);
    EXPECT_EQ(input.acceleration(), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(SdlEventPumpTest, ReadsPadSticksWithADeadZone) {
    // 0.15 lies inside the dead zone of 0.2, so it must read as exactly 0 and not as a small
    // drift.
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.15f);
    pump.pump(input);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);

    padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f); // pushed away from the player
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.6f);
    pump.pump(input);
    EXPECT_NEAR(input.getAxis("Vertical"), 1.0f, 1e-4f);
    // Beyond the dead zone the rest of the travel is stretched to the full range, so the value
    // starts from 0 at the edge without a jump: (0.6 - 0.2) / 0.8 = 0.5. The tolerance covers the
    // rounding to 16 bits.
    EXPECT_NEAR(input.padLook().x, (0.6f - 0.2f) / 0.8f, 1e-3f);
    EXPECT_EQ(input.padLook().y, 0.0f);

    // Keys win over the stick while held.
    key(SDL_SCANCODE_S, true);
    pump.pump(input);
    // The stick is still pushed fully forward at +1. A sum of the two would give 0, so -1 shows
    // that the key replaces the stick.
    EXPECT_EQ(input.getAxis("Vertical"), -1.0f);
}

TEST_F(SdlEventPumpTest, ReportsGoingToTheBackgroundOnceAndLetsGoOfHeldInput) {
    key(SDL_SCANCODE_W, true);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    pump.pump(input);
    input.beginFrame();

    // No release is sent for the key, finger or button, as one may never arrive once the window
    // has lost focus. The pump has to let go of them itself.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    PumpResult away = pump.pump(input);
    EXPECT_TRUE(away.background);
    EXPECT_FALSE(input.getKey("W"));
    EXPECT_FALSE(input.mouseHeld());
    EXPECT_EQ(touch(input, 0), nullptr);

    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpResult back = pump.pump(input);
    EXPECT_FALSE(back.background);
    EXPECT_TRUE(back.foreground);
    // The key's late release after coming back must not confuse a new press.
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_W, true);
    pump.pump(input);
    EXPECT_TRUE(input.getKey("W"));
}

TEST_F(SdlEventPumpTest, ReportsQuitResizeAndFullscreenRequests) {
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    key(SDL_SCANCODE_F11, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // All three requests come back in one result, so none may hide another. F11 is kept from the
    // game, and the new size applies to Input and the pump within the same call.
    PumpResult r = pump.pump(input);
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.resized);
    EXPECT_TRUE(r.toggleFullscreen);
    EXPECT_EQ(input.screenSize(), glm::vec2(800.0f, 600.0f));
    EXPECT_FALSE(input.getKey("F11"));
    EXPECT_EQ(pump.pixelSize(), glm::ivec2(800, 600));
}

TEST_F(SdlEventPumpTest, ReportsTheFrameStatsKeyOnItsPressOnly) {
    key(SDL_SCANCODE_F3, true);
    PumpResult r = pump.pump(input);
    EXPECT_TRUE(r.toggleFrameStats);
    EXPECT_FALSE(input.getKey("F3")) << "the game never sees it";
    key(SDL_SCANCODE_F3, false);
    // The press was reported by the pump before; a release must not switch the display a second
    // time.
    EXPECT_FALSE(pump.pump(input).toggleFrameStats);
}

TEST_F(SdlEventPumpTest, ShakesTheCameraForAVibrationWhenNothingCanRumble) {
    EventPumpDef def = noDevices();
    def.vibrateSeconds = 0.1f;
    SdlEventPump shortShake(def);
    // The shake stands in for a missing motor, so the test means nothing if this pump has rumble.
    ASSERT_FALSE(shortShake.hasRumble());
    EXPECT_EQ(shortShake.pump(input).shake, glm::vec2(0.0f));

    input.vibrate();
    glm::vec2 first = shortShake.pump(input).shake;
    EXPECT_GT(glm::length(first), 1.0f);
    // The shake runs on real time, not on a count of pumps: 150 ms is safely past the 0.1 s set
    // above.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(shortShake.pump(input).shake, glm::vec2(0.0f));
}

} // namespace
} // namespace gk
