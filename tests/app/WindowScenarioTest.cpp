// The game in a real window under a private Xvfb: a scenario walks from the menu into the
// village, and the screenshots it takes show the menu and the scene, not a blank window.

#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

using gk::test::changed;
using gk::test::load;
using gk::test::Picture;

// Each test runs the game in a window of a private X server, on a folder of its own that is
// kept for a look when the test fails.
class Window : public ::testing::Test {
protected:
    gk::test::XvfbServer xvfb;
    fs::path dir = gk::test::freshDir("gorrak-window");

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(xvfb.start(error)) << error;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        xvfb.stop();
        if (!HasFailure()) fs::remove_all(dir);
        else std::cerr << "kept " << dir << " for a look\n";
    }

    // Runs `script` (every {dir} in it standing for the test's folder) in the window; what the
    // game said is in `out`.
    gk::test::Ran play(const std::string& name, std::string script, const std::vector<std::string>& options = {}) {
        for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir.string());
        return gk::test::runWindowScript(GORRAK_EXE, dir, name, script, options);
    }
};

// A hiding place seen from where it stands, from inside, and from back outside: the pictures
// "atLocker", "inLocker" and "outOfLocker" for the place "Locker".
struct Hiding {
    std::string place;  // what the pictures are named after
    std::string prompt; // the prompts' name before "Hide" and "Leave"

    std::string script() const {
        return "frames 20\nscreenshot {dir}/at" + place + ".png\npress prompts/" + prompt +
               "Hide\nframes 3\nscreenshot {dir}/in" + place + ".png\npress prompts/" + prompt +
               "Leave\nframes 3\nscreenshot {dir}/outOf" + place + ".png\n";
    }
};

} // namespace

TEST_F(Window, ShowsTheMenuAndTheVillage) {
    gk::test::Ran r = play("screens",
                           "start Menu\nframes 5\nscreenshot {dir}/menu.png\npress play\nframes 20\n"
                           "expect scene SampleScene\nscreenshot {dir}/village.png\n");
    ASSERT_EQ(r.code, 0) << r.out;

    Picture menu, village;
    ASSERT_TRUE(load(dir / "menu.png", menu)) << IMG_GetError();
    ASSERT_TRUE(load(dir / "village.png", village)) << IMG_GetError();
    ASSERT_EQ(menu.surface->w, 1280);
    SDL_Color backdrop = menu.at(20, 20);
    EXPECT_GT(menu.differing(400, 60, 480, 110, backdrop), 0.05) << "the title";
    EXPECT_GT(menu.differing(460, 250, 360, 80, backdrop), 0.5) << "the play button";
    SDL_Color sky = village.at(640, 20);
    EXPECT_GT(village.differing(0, 400, 1280, 320, sky), 0.5) << "the ground and the street below the sky";
    EXPECT_GT(village.differing(100, 300, 1080, 120, sky), 0.2) << "houses on the horizon";
    EXPECT_GT(village.differing(70, 410, 240, 240, village.at(640, 700)), 0.3) << "the joystick";
}

TEST_F(Window, ADamagedSaveIsToldOnStderrFromTheStart) {
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "settings.db") << "words, not a database";
    gk::test::Ran r =
        play("damaged", "start Menu\nframes 3\nscreenshot {dir}/notice.png\n", {"--save", (dir / "save").string()});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("was damaged"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("moved it to"), std::string::npos) << r.out;
}

// The hint line as the renderer draws it: its glyphs against the backing drawn behind them read
// at 4.5:1 or more, measured on the picture's pixels, and the backing reaches past the glyphs.
TEST_F(Window, TheHintLineReadsOnItsBacking) {
    gk::test::Ran r = play("hint",
                           "start SampleScene\nframes 5\npress donkeyHud/later\nframes 20\n"
                           "screenshot {dir}/hint.png\n");
    ASSERT_EQ(r.code, 0) << r.out;
    Picture shot;
    ASSERT_TRUE(load(dir / "hint.png", shot)) << IMG_GetError();
    auto luminance = [](SDL_Color c) {
        auto linear = [](float v) {
            v /= 255.0f;
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    // The line sits at the foot of the screen, 44 px up, in the middle (images run downwards).
    float brightest = 0.0f, darkest = 1.0f;
    for (int y = 720 - 44 - 12; y <= 720 - 44 + 12; ++y)
        for (int x = 400; x < 880; ++x) {
            float l = luminance(shot.at(x, y));
            brightest = std::max(brightest, l);
            darkest = std::min(darkest, l);
        }
    EXPECT_GE((brightest + 0.05f) / (darkest + 0.05f), 4.5f) << "glyphs against their backing";
    int first = 400;
    while (first < 880 && luminance(shot.at(first, 720 - 44)) < brightest * 0.5f) ++first;
    ASSERT_LT(first, 880) << "no glyph on the hint line";
    // Just left of it the backing darkens the ground the torch lights; further left, the ground.
    float inside = luminance(shot.at(first - 4, 720 - 44)), outside = luminance(shot.at(first - 40, 720 - 44));
    EXPECT_LT(inside, outside * 0.6f + 0.002f)
        << "the backing at the line's start: " << inside << " against " << outside;
}

// The multiplayer notice shows in a window (headless it is only logged) and finds a place that
// covers neither the title nor the subtitle nor a button, on every screen of the table: the menu
// leaves room only beside its column of buttons.
TEST_F(Window, TheMultiplayerNoticeKeepsClearOfTheMenusTexts) {
    gk::test::Ran r = play("multiplayer",
                           "start Menu\nframes 1\npress multiplayer\nframes 2\n"
                           "expect log \"notice: Multiplayer\"\nexpect layout everywhere\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

// Caught by a Gorrak: the close-up of the monster rushing in, its eyes burning, behind the die
// panel with its title and buttons.
TEST_F(Window, TheCaptureShowsTheGorrakBehindTheDiePanel) {
    gk::test::Ran r = play("capture",
                           "start SampleScene\nframes 5\nteleport player 5 0.92 16\n"
                           "until active diePanel within 4\nframes 80\nscreenshot {dir}/caught.png\n");
    ASSERT_EQ(r.code, 0) << r.out;

    Picture caught;
    ASSERT_TRUE(load(dir / "caught.png", caught)) << IMG_GetError();
    auto count = [&](int x0, int y0, int w, int h, auto test) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += test(caught.at(x, y));
        return n;
    };
    int eyes = count(540, 260, 200, 90, [](SDL_Color c) { return c.r > 110 && c.g > 90 && c.b < c.g; });
    EXPECT_GT(eyes, 100) << "the Gorrak's lit eyes in the middle of the view";
    int title = count(270, 135, 740, 60, [](SDL_Color c) { return c.r > 150 && c.g < 100 && c.b < 90; });
    EXPECT_GT(title, 2000) << "the red title";
    SDL_Color button = caught.at(470, 430);
    EXPECT_GT(button.r, button.g + 20) << "the dark red TRY AGAIN button";
}

// The doors, the lift, the sign and two hiding places, seen in the window. Each step is taken
// from the same spot and facing before and after, so what changed on screen is what the step did.
TEST_F(Window, DoorsTheLiftTheSignAndHidingPlaces) {
    const Hiding locker{"Locker", "barnLocker"}, wardrobe{"Wardrobe", "wardrobe"};
    std::string script = R"(start SampleScene
frames 5
press donkeyHud/later
look -600 0
teleport player -36.1 1 -25.36
frames 20
screenshot {dir}/barnLocked.png
call DoorKey.TakeKey
frames 3
screenshot {dir}/barnKey.png
press prompts/barnDoorOpen
seconds 0.7
screenshot {dir}/barnOpen.png
teleport player -40.6 1 -27.6
)" + locker.script() + R"(look 1200 0
teleport player 13.28 1 0.96
frames 20
screenshot {dir}/codeWaiting.png
seconds 1
screenshot {dir}/codeStillWaiting.png
flag CodeDoor.doorKey true
frames 3
screenshot {dir}/codeOpenButton.png
teleport player 35.5 1 -4
frames 20
screenshot {dir}/liftLocked.png
call RedKey.TakeKey
seconds 2
screenshot {dir}/liftOpen.png
look 1200 0
teleport player -15 1 -33.4
)" + wardrobe.script() + R"(look 600 0
teleport player -31.9 1 -14.7
frames 1
screenshot {dir}/signNear.png
seconds 0.4
screenshot {dir}/signSwinging.png
)";
    gk::test::Ran r = play("doors", script);
    ASSERT_EQ(r.code, 0) << r.out;

    std::map<std::string, Picture> shot;
    std::vector<std::string> names = {"barnLocked",     "barnKey",    "barnOpen", "codeWaiting", "codeStillWaiting",
                                      "codeOpenButton", "liftLocked", "liftOpen", "signNear",    "signSwinging"};
    for (const Hiding& h : {locker, wardrobe})
        names.insert(names.end(), {"at" + h.place, "in" + h.place, "outOf" + h.place});
    for (const std::string& name : names)
        ASSERT_TRUE(load(dir / (name + ".png"), shot[name])) << name << ": " << IMG_GetError();
    // The locked text across the top of the middle, the door's buttons bottom right, the door
    // (or the lift's) in the middle of the view.
    auto text = [&](const char* a, const char* b) { return changed(shot[a], shot[b], 440, 190, 400, 40); };
    auto button = [&](const char* a, const char* b) { return changed(shot[a], shot[b], 830, 405, 200, 70); };
    auto middle = [&](const char* a, const char* b) { return changed(shot[a], shot[b], 480, 260, 320, 400); };
    auto whole = [&](const std::string& a, const std::string& b) { return changed(shot[a], shot[b], 0, 0, 1280, 720); };
    EXPECT_GT(text("barnLocked", "barnKey"), 0.02) << "the locked text goes once the key is taken";
    EXPECT_GT(button("barnLocked", "barnKey"), 0.5) << "and the open button comes";
    EXPECT_GT(middle("barnKey", "barnOpen"), 0.2) << "the door swings open";
    EXPECT_LT(text("codeWaiting", "codeStillWaiting"), 0.001) << "the code door waits for its code";
    EXPECT_GT(text("codeWaiting", "codeOpenButton"), 0.02) << "the code typed, its text goes";
    EXPECT_GT(button("codeWaiting", "codeOpenButton"), 0.5) << "and its open button comes";
    EXPECT_GT(text("liftLocked", "liftOpen"), 0.02) << "the lift's text goes with the red key";
    EXPECT_GT(middle("liftLocked", "liftOpen"), 0.2) << "and its door slides open";
    EXPECT_GT(changed(shot["signNear"], shot["signSwinging"], 400, 0, 480, 400), 0.01) << "the sign swings";
    for (const Hiding& h : {locker, wardrobe}) {
        EXPECT_GT(whole("at" + h.place, "in" + h.place), 0.3) << "the view from inside the " << h.place;
        EXPECT_LT(whole("at" + h.place, "outOf" + h.place), 0.01)
            << h.place << ": back where it stood, facing the same way";
    }
}

// A desktop names its keys: the menu has a QUIT button, the help board lists the keys, and a
// prompt shows its key cap. A page no browser can open says so on screen instead of doing
// nothing (a browser that always fails stands in for none).
TEST_F(Window, TheDesktopNamesItsKeysAndSaysWhenNoBrowserOpens) {
    setenv("BROWSER", "false", 1);
    std::string script = R"(start Menu
frames 3
expect active quit
press moreGames
until log "no browser could open the page" within 10
frames 2
screenshot {dir}/noBrowser.png
load SampleScene
frames 5
press donkeyHud/later
press menus/help
expect active menus/helpKeys
press menus/closeHelp
teleport player to EnterTrigger3
until active doorButtons/enter3 within 2
expect active doorButtons/enter3Key
expect text doorButtons/enter3Key "E"
press menus/pause
press menus/toMenu
expect scene Menu
frames 2
press quit
expect log "quit requested"
)";
    gk::test::Ran r = play("desktop", script);
    unsetenv("BROWSER");
    ASSERT_EQ(r.code, 0) << r.out;
    Picture shot;
    ASSERT_TRUE(load(dir / "noBrowser.png", shot)) << IMG_GetError();
    SDL_Color backdrop = shot.at(20, 20);
    EXPECT_GT(shot.differing(0, 0, 1280, 720, backdrop), 0.0) << "a picture of the menu";
}
