// The game's own scene files: every scene of the build list loads and runs without a fault, and
// damaged copies of them are refused with one error and never crash.

#include "engine/NavWorld.h"
#include "platform/nav_recast/RecastNav.h"
#include "platform/physics_bullet/BulletPhysics.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// A world whose data folder is a copy of the game's scenes.
void copyScenes(gk::test::TestWorld& world) {
    // Subfolders come along, and files already in the world's folder are replaced instead of
    // making the copy throw.
    std::filesystem::copy(GORRAK_SCENES, world.dir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

} // namespace

TEST(GameScenes, EveryBuildSceneLoadsAndRunsWithoutAFault) {
    gk::test::TestWorld world;
    copyScenes(world);
    gk::Engine& engine = world.start(nullptr, gk::createBulletPhysics(), gk::createRecastNav());
    ASSERT_GE(engine.buildList().size(), 3u) << "intro, menu and the game scene at index 2";
    // One engine opens the scenes one after another and its log is not cleared between them, so a
    // fault in one scene fails the checks of the later ones too. Look at the first scene named.
    for (size_t i = 0; i < engine.buildList().size(); ++i) {
        std::string error;
        ASSERT_TRUE(engine.openScene(static_cast<int>(i), error)) << error;
        world.frames(10);
        EXPECT_EQ(engine.log().count(gk::LogLevel::Error), 0)
            << engine.buildList()[i].name << ": " << engine.log().lines().back().text;
        EXPECT_EQ(engine.log().count(gk::LogLevel::Warning), 0) << engine.buildList()[i].name;
        // Compares the navigation's state with the ground geometry collected from the same scene,
        // so a scene without ground must leave it not ready.
        bool ground = !gk::NavWorld::collect(*engine.activeScene()).indices.empty();
        EXPECT_EQ(engine.nav().ready(), ground)
            << engine.buildList()[i].name << ": walkable exactly where there is ground";
    }
}

TEST(GameScenes, DamagedCopiesNeverCrashAndFailWithOneError) {
    // Byte flips, cuts and doubled pieces of the real menu and village files, a fixed seed.
    std::mt19937 random(1234);
    for (const char* file : {"Menu.json", "Village.json"}) {
        std::ifstream in(std::string(GORRAK_SCENES) + "/" + file);
        std::string original((std::istreambuf_iterator<char>(in)), {});
        // Stops here on an unreadable file, as an empty text would make size() - 1 below wrap
        // round to a huge index.
        ASSERT_FALSE(original.empty()) << file;
        int loaded = 0, refused = 0;
        for (int round = 0; round < 60; ++round) {
            std::string text = original;
            // The range is taken before the damage, so it covers the undamaged text.
            std::uniform_int_distribution<size_t> at(0, text.size() - 1);
            switch (round % 3) {
                case 0:
                    // Four bytes are replaced by values from 0 to 127; one may happen to get its
                    // old value back.
                    for (int i = 0; i < 4; ++i) text[at(random)] = static_cast<char>(random() % 128);
                    break;
                // The new length is at most size - 1, so at least one byte is lost.
                case 1: text.resize(at(random)); break;
                default: {
                    // Drawn in its own statement to fix the order of the two draws, which the
                    // arguments of one call would leave open.
                    size_t a = at(random);
                    text.insert(a, text.substr(at(random), 40));
                } break;
            }
            // A new world for each round, so nothing a damaged scene did can reach the next.
            gk::test::TestWorld world;
            copyScenes(world);
            world.write("Broken.json", text);
            // The build list holds just the damaged copy, which makes it scene 0.
            world.build({"Broken.json"});
            gk::Engine& engine = world.start(nullptr, gk::createBulletPhysics());
            std::string error;
            if (engine.openScene(0, error)) {
                ++loaded;
                // Some damage still leaves a readable scene; that is allowed, but it has to
                // survive a few frames.
                world.frames(3);
            } else {
                ++refused;
                EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
                EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
            }
        }
        // Each kind of damage gets 20 of the 60 rounds, so more than 20 refusals cannot come from
        // the cuts alone.
        EXPECT_GT(refused, 20) << file;
        (void)loaded;
    }
}
