// The game in a real window under a private Xvfb: a scenario walks from the menu into the
// village, and the screenshots it takes show the menu and the scene, not a blank window.

#include "tests/platform/sdl/XvfbServer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() { if (surface) SDL_FreeSurface(surface); }

    SDL_Color at(int x, int y) const {  // image rows run downwards
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    }
    // Share of pixels in the rectangle that differ from `c` by more than a little.
    double differing(int x0, int y0, int w, int h, SDL_Color c) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                SDL_Color p = at(x, y);
                n += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 24;
            }
        return static_cast<double>(n) / (w * h);
    }
};

bool load(const fs::path& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    out.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return out.surface != nullptr;
}

int run(const std::vector<std::string>& args, const fs::path& log) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Window, ShowsTheMenuAndTheVillage) {
    gk::test::XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("gorrak-window-" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::path script = dir / "screens.scn";
    std::ofstream(script) << "start Menu\nframes 5\nscreenshot " << (dir / "menu.png").string()
                          << "\npress play\nframes 20\nexpect scene SampleScene\nscreenshot "
                          << (dir / "village.png").string() << "\n";
    int code = run({GORRAK_EXE, "--window", "--script", script.string()}, dir / "log.txt");
    std::ifstream logFile(dir / "log.txt");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    ASSERT_EQ(code, 0) << log;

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
    fs::remove_all(dir);
}

TEST(Window, ADamagedSaveIsToldOnStderrFromTheStart) {
    gk::test::XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("gorrak-window-" + std::to_string(rd()));
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save" / "settings.db") << "words, not a database";
    fs::path script = dir / "damaged.scn";
    std::ofstream(script) << "start Menu\nframes 3\nscreenshot " << (dir / "notice.png").string() << "\n";
    int code = run({GORRAK_EXE, "--window", "--save", (dir / "save").string(), "--script", script.string()},
                   dir / "log.txt");
    std::ifstream logFile(dir / "log.txt");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    ASSERT_EQ(code, 0) << log;
    EXPECT_NE(log.find("was damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("moved it to"), std::string::npos) << log;
    fs::remove_all(dir);
}

// Caught by a Gorrak: the close-up of the monster rushing in, its eyes burning, behind the die
// panel with its title and buttons.
TEST(Window, TheCaptureShowsTheGorrakBehindTheDiePanel) {
    gk::test::XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("gorrak-window-" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::path script = dir / "capture.scn";
    std::ofstream(script) << "start SampleScene\nframes 5\nteleport player 5 0.92 16\nuntil active diePanel within 4\n"
                          << "frames 80\nscreenshot " << (dir / "caught.png").string() << "\n";
    int code = run({GORRAK_EXE, "--window", "--script", script.string()}, dir / "log.txt");
    std::ifstream logFile(dir / "log.txt");
    std::string log(std::istreambuf_iterator<char>(logFile), {});
    ASSERT_EQ(code, 0) << log;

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
    int title = count(270, 135, 740, 60, [](SDL_Color c) { return c.r > 150 && c.g < 60; });
    EXPECT_GT(title, 2000) << "the red title";
    SDL_Color button = caught.at(470, 430);
    EXPECT_GT(button.r, button.g + 20) << "the dark red TRY AGAIN button";
    fs::remove_all(dir);
}
