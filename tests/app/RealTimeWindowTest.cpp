// The game played as a player plays it: started with no script and no fixed frame time in a
// window under a private Xvfb, with a fresh save folder, and driven by real X input through
// xdotool. The game's --trace lines show where the player is; the save shows what was stored.
// This is the test that sees a frozen game clock, which no scripted run can.

#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using gk::test::slurp;
using gk::test::storedInt;
using gk::test::waitFor;

// What the last --trace line says.
struct Trace {
    std::string scene;
    double clock = -1.0;
    bool hasPlayer = false;
    double x = 0.0, y = 0.0, z = 0.0;
};

Trace lastTrace(const std::string& out) {
    Trace t;
    size_t at = out.rfind("trace: ");
    if (at == std::string::npos) return t;
    std::istringstream line(out.substr(at, out.find('\n', at) - at));
    std::string word, clockWord, frameWord, playerWord;
    long long frame = 0;
    line >> word >> word >> t.scene >> clockWord >> t.clock >> frameWord >> frame;
    t.hasPlayer = static_cast<bool>(line >> playerWord >> t.x >> t.y >> t.z) && playerWord == "player";
    return t;
}

class RealTimeWindow : public ::testing::Test {
protected:
    fs::path dir;
    gk::test::XvfbServer xvfb;
    pid_t game = -1;

    void SetUp() override {
        dir = gk::test::freshDir("gorrak-realtime");
        fs::create_directories(dir / "xdg");
        std::string error;
        ASSERT_TRUE(xvfb.start(error)) << error;
    }

    void TearDown() override {
        if (game > 0) {
            kill(game, SIGTERM);
            int status = 0;
            waitpid(game, &status, 0);
        }
        xvfb.stop();
        if (!HasFailure()) fs::remove_all(dir);
        else std::cerr << "kept " << dir << " for a look\n";
    }

    std::string out() const { return slurp(dir / "out.txt"); }
    std::string err() const { return slurp(dir / "err.txt"); }
    std::string said() const {
        return "stdout:\n" + out().substr(out().size() > 600 ? out().size() - 600 : 0) + "\nstderr:\n" + err();
    }

    // One xdotool command, as a player's hand on the X server.
    bool xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return gk::test::finish(gk::test::start(args, {dir / "xdotool.txt", {}, true})) == 0;
    }
};

TEST_F(RealTimeWindow, WalkingThroughTheIntroIntoTheVillageMovesThePlayer) {
    ASSERT_TRUE(xdotool({"version"})) << "xdotool is missing: tools/setup.sh installs it";
    // A fresh player: no save anywhere, the default folder under XDG_DATA_HOME, no sound card.
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("HOME", dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    game = gk::test::start({GORRAK_EXE, "--trace"}, {dir / "out.txt", dir / "err.txt", true});
    ASSERT_GT(game, 0);
    fs::path save = dir / "xdg" / "gorrak" / "settings.db";

    ASSERT_TRUE(waitFor([&] { return lastTrace(out()).scene == "Intro"; }, 20s)) << said();
    // The pointer over the window gives it the keyboard (no window manager under Xvfb).
    ASSERT_TRUE(xdotool({"mousemove", "640", "360"}));
    ASSERT_TRUE(xdotool({"keydown", "w"}));
    bool played = waitFor([&] { return storedInt(save, "played") == 1; }, 20s);
    xdotool({"keyup", "w"});
    ASSERT_TRUE(played) << "walking to the intro's door never saved \"played\"\n" << said();

    // The cut scene runs six seconds of game clock, then the menu.
    ASSERT_TRUE(waitFor([&] { return lastTrace(out()).scene == "Menu"; }, 20s)) << said();
    // PLAY sits at the middle of the screen, 70 px above the centre of a 1280 x 720 window.
    ASSERT_TRUE(xdotool({"mousemove", "640", "290", "click", "1"}));
    ASSERT_TRUE(waitFor(
        [&] {
            Trace t = lastTrace(out());
            return t.scene == "SampleScene" && t.hasPlayer;
        },
        20s))
        << said();
    std::this_thread::sleep_for(500ms); // the player settles on the ground
    Trace before = lastTrace(out());
    ASSERT_TRUE(xdotool({"mousemove", "640", "100", "keydown", "w"}));
    std::this_thread::sleep_for(2s);
    xdotool({"keyup", "w"});
    std::this_thread::sleep_for(500ms);
    Trace after = lastTrace(out());
    double walked = std::hypot(after.x - before.x, after.z - before.z);
    // 4.5 m/s for two seconds of real time; a slow machine may draw fewer frames, not less time.
    EXPECT_GT(walked, 3.0) << said();
    EXPECT_GT(after.clock - before.clock, 2.0) << said();
}

} // namespace
