// The playthrough in a real window under a private Xvfb, a picture written at each milestone
// (--milestone-shots). The pictures stay in the build folder (story-shots/) to be looked at;
// tools/story_shots.sh takes the same run at a larger size and refreshes the README's two.
//
// To stay well inside the suite's time it plays at 480 x 270 with frames of 0.1 s: the software
// renderer's cost grows with the pixels, and the route's walks, presses and timers hold at that
// frame time (the jail's touches count per frame and still break out long before its countdown).

#include "tests/platform/sdl/XvfbServer.h"
#include "tests/support/Picture.h"
#include "tests/support/Process.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// The steps of the route a picture must show.
const char* const kShown[] = {"street",    "firstHouse",  "note", "codePanel",   "electricalPanel", "wall",
                              "explosion", "garageScare", "jail", "wheelsOnCar", "driveOut",        "win"};

using gk::test::Picture;

// Share of pixels that differ by more than a little from the picture's top-left corner: a
// blank or one-coloured picture has next to none.
double varied(const Picture& a) { return a.differing(0, 0, kWidth, kHeight, a.at(0, 0)); }

// Share of pixels that differ by more than a little between two pictures.
double changed(const Picture& a, const Picture& b) { return gk::test::changed(a, b, 0, 0, kWidth, kHeight); }

} // namespace

TEST(StoryShots, EachMilestoneOfThePlaythroughWritesAPictureOfIt) {
    gk::test::XvfbServer xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "2", 0); // the renderer's threads: a share of a busy machine
    fs::path shots = GORRAK_SHOTS;
    fs::remove_all(shots);
    fs::path log = shots.parent_path() / "story-shots.log";
    int code = gk::test::finish(
        gk::test::start({GORRAK_EXE, "--window", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                         "--dt", "0.1", "--milestone-shots", shots.string(), "--script", GORRAK_PLAYTHROUGH},
                        {log, {}}));
    std::string output = gk::test::slurp(log);
    std::cout << output;
    ASSERT_EQ(code, 0) << output;

    // Every milestone the run printed has its picture, numbered in the order passed.
    std::vector<std::string> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("milestone ", 0) == 0) names.push_back(line.substr(10, line.find(' ', 10) - 10));
    std::set<std::string> passed(names.begin(), names.end());
    for (const char* name : kShown) EXPECT_TRUE(passed.count(name)) << "no milestone " << name;

    std::vector<Picture> pictures(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "-";
        fs::path file = shots / (number + names[i] + ".png");
        ASSERT_TRUE(gk::test::load(file, pictures[i])) << file << ": " << IMG_GetError();
        ASSERT_EQ(pictures[i].surface->w, kWidth) << file;
        ASSERT_EQ(pictures[i].surface->h, kHeight) << file;
        EXPECT_GT(varied(pictures[i]), 0.05) << file << " is nearly one colour";
        if (i > 0) {
            EXPECT_GT(changed(pictures[i - 1], pictures[i]), 0.05) << file << " shows what the one before did";
        }
    }
}
