/*
 * Plays a loading scene through to the scene it switches to and checks what the bar and the label
 * showed on the way. A small Loader component starts the sequence in its start and records bar and
 * label in lateUpdate. The record is class-wide, so the test can still read it after the loader
 * has gone with its scene. The scene files have to be written and listed in the build before the
 * engine starts, since the sequence names its target by build index. The last test turns to
 * RotateBar and its use of game time.
 */
#include "engine/Registry.h"
#include "progress/LoadingScreen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Carries the loading screen and runs its loading sequence towards build index 1, as the ad
// controller will.
class Loader : public gk::Component, public gk::LoadingScreen {
public:
    // Bar x scale and label after each frame; class-wide, as the loader ends with its scene.
    static inline std::vector<std::pair<float, std::string>> seen;
    void start() override { startSequence(loadingSequence(engine(), 1)); }
    void lateUpdate() override {
        // The dash stands for a scene without a label, so it cannot be mistaken for the bare "%"
        // of a label at no progress.
        seen.emplace_back(bar->transform().localScale.x, loadingText ? loadingText->text : "-");
    }
    static void describe(gk::Fields<Loader>& f) { describeLoadingScreen(f); }
};

// Registered while the program initialises, so the type name "Loader" can be resolved when the
// scene below is read.
[[maybe_unused]] const bool registered = gk::Registry::get().add<Loader>("Loader");

// LABEL is a placeholder that is not valid JSON; scene() has to replace it before the text is
// written to a file.
const char* kLoading = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "bar", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"id": "label", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "loader", "components": [{"type": "Loader", "bar": "bar", "loadingText": LABEL}]}
]})";

// Runs frames until the scene changes; the file is read on another thread, so allow real time.
void runUntilSwitched(gk::test::TestWorld& world) {
    // With the deadline, a load that never finishes leaves the loop after 10 s and fails the
    // caller's check of the scene name instead of hanging.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (world.engine().activeScene()->name() == "Loading" && std::chrono::steady_clock::now() < until) {
        world.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string scene(const char* label) {
    // The argument goes in as raw JSON and brings its own quotes, which lets the same template
    // take a reference ("\"label\"") or null.
    std::string s = kLoading;
    return s.replace(s.find("LABEL"), 5, label);
}

} // namespace

TEST(LoadingScreen, FormatsTheLabelWithoutZeros) {
    // Values are rounded to whole numbers and zero becomes an empty text: 0.4 gives "", 0.5
    // already gives "1" and 89.6 gives "90".
    const std::pair<float, const char*> cases[] = {{0.0f, ""},    {0.4f, ""},    {0.5f, "1"},    {50.0f, "50"},
                                                   {89.6f, "90"}, {90.0f, "90"}, {100.0f, "100"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(gk::LoadingScreen::formatPercent(value), text) << value;
}

TEST(LoadingScreen, BarFollowsProgressHoldsFullAtNinetyThenSwitches) {
    gk::test::TestWorld world;
    world.write("Loading.json", scene("\"label\""));
    world.write("Next.json", R"({"objects": [{"id": "arrived"}]})");
    // The order sets the build indices: Loading.json is 0, opened by hand, and Next.json is 1, the
    // sequence's target.
    world.build({"Loading.json", "Next.json"});
    gk::Engine& engine = world.start();
    std::string error;
    ASSERT_TRUE(engine.openScene(0, error)) << error;
    // The list outlives each test, so frames recorded earlier must go first.
    Loader::seen.clear();
    runUntilSwitched(world);
    ASSERT_EQ(engine.activeScene()->name(), "Next");
    ASSERT_FALSE(Loader::seen.empty());
    bool held = false;
    // The 90% case is tested first: there the bar is at 1, and the general rule in the last branch
    // would ask for "100%".
    for (const auto& [x, label] : Loader::seen) {
        EXPECT_LE(x, 1.0f);
        if (label == "90%") {
            held = true;
            EXPECT_FLOAT_EQ(x, 1.0f) << "at the hold point the bar is drawn full";
        } else if (x == 0.0f) EXPECT_EQ(label, "%");
        else EXPECT_EQ(label, gk::LoadingScreen::formatPercent(x * 100) + "%");
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(Loader::seen.front().second, "%") << "the first frame shows no progress";
}

TEST(LoadingScreen, WithoutALabelOnlyTheBarMoves) {
    gk::test::TestWorld world;
    world.write("Loading.json", scene("null"));
    world.write("Next.json", R"({"objects": []})");
    world.build({"Loading.json", "Next.json"});
    gk::Engine& engine = world.start();
    std::string error;
    ASSERT_TRUE(engine.openScene(0, error)) << error;
    runUntilSwitched(world);
    EXPECT_EQ(engine.activeScene()->name(), "Next");
    EXPECT_EQ(engine.log().count(gk::LogLevel::Error), 0);
}

TEST(RotateBar, TurnsAboutItsOwnZAxisBySpeedTimesFrameTime) {
    gk::test::TestWorld world;
    world.open(R"([{"id": "spin", "rotation": [0, 30, 0], "components": [{"type": "RotateBar", "speed": 90}]}])");
    world.frames(30); // half a second
    // 90 degrees a second for half a second gives 45 about z, and the 30 degrees about y the scene
    // began with stay as they were.
    gk::vec3 e = world.object("spin").transform().localEulerAngles();
    EXPECT_NEAR(e.y, 30.0f, 1e-3) << "its own z axis, not the world's";
    EXPECT_NEAR(e.z, 45.0f, 1e-2);
    world.engine().time().timeScale = 0.0f;
    world.frames(30);
    EXPECT_NEAR(world.object("spin").transform().localEulerAngles().z, 45.0f, 1e-2) << "paused, it stands still";
}
