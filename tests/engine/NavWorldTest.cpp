/*
 * Checks where a scene's navigation mesh comes from, built from the colliders or read from a baked
 * file, and that paths over it are right. Each GameRun starts an engine on the same test files and
 * opens the scene, which loads a matching bake or builds the mesh and tries to keep it in the
 * cache. The tests change the scene, the files or the folders between runs, then compare the
 * source, the log and the length of one path round a wall. That length tells which mesh is in use:
 * over 30 m by the east gap, about 18 m by the west one, 16 m with no wall.
 */
#include "engine/NavWorld.h"
#include "platform/nav_recast/RecastNav.h"
#include "tests/support/ForgedBake.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace gk {
namespace {

// A 30 x 30 m floor with a wall across its middle that leaves a gap at the east end.
std::string level(float wallX = -3.0f) {
    // The floor's top is at y 0 and it spans x from -15 to 15. The 24 m wall centred at -3 covers
    // -15 to 9, leaving 6 m free in the east; centred at 3 it covers -9 to 15 and leaves them in
    // the west.
    return R"({"objects": [
  {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"id": "wall", "position": [)" +
           std::to_string(wallX) + R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [24, 2, 1]}]}
]})";
}

// One game run: an engine over the test world's files with the bake cache in `cache`.
class GameRun {
public:
    GameRun(test::TestWorld& world, const std::filesystem::path& cache, const std::filesystem::path& shipped = {})
        : engine_(world.start(nullptr, nullptr, createRecastNav())) {
        // Both folders must be set before the scene opens, because opening it already looks for a
        // bake there.
        engine_.nav().setCacheFolder(cache);
        engine_.nav().setShippedFolder(shipped);
        std::string error;
        opened_ = engine_.openScene(0, error);
        EXPECT_TRUE(opened_) << error;
    }
    Engine& engine() { return engine_; }
    NavWorld::Source source() { return engine_.nav().lastSource(); }
    // The length of the way from south of the wall to north of it.
    float wayAcross() {
        std::vector<glm::vec3> corners;
        // No path gives -1, which fails the checks for a minimum length instead of passing as a
        // very short way.
        if (!engine_.nav().findPath({-5, 0, -8}, {-5, 0, 8}, corners)) return -1.0f;
        float length = 0.0f;
        // Adds up the straight pieces between corners. By the east gap that is roughly twice the
        // 16 m from (-5, -8) to (9, 0), about 32 m.
        for (size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
        return length;
    }

private:
    Engine& engine_;
    bool opened_ = false;
};

std::vector<std::filesystem::path> bakes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    // With an error code, a folder that doesn't exist gives an empty list instead of an exception.
    // The order of the entries is not defined.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
    return out;
}

class NavBake : public ::testing::Test {
protected:
    void SetUp() override {
        world.write("Test.json", level());
        // Makes Test.json the first scene of the build, the index 0 that GameRun opens.
        world.build({"Test.json"});
        // Just the path: the folder isn't created here, so the first run has to make it.
        cache = world.dir() / "navigation";
    }
    test::TestWorld world;
    std::filesystem::path cache;
};

TEST_F(NavBake, BuildsOnceAndLoadsTheBakeAfterwards) {
    float built = 0.0f;
    {
        GameRun first(world, cache);
        EXPECT_EQ(first.source(), NavWorld::Source::Built);
        EXPECT_TRUE(first.engine().log().contains("no baked mesh of Test yet"));
        built = first.wayAcross();
        EXPECT_GT(built, 30.0f) << "round the wall's east end";
    }
    ASSERT_EQ(bakes(cache).size(), 1u);
    GameRun second(world, cache);
    EXPECT_EQ(second.source(), NavWorld::Source::Baked);
    EXPECT_NEAR(second.wayAcross(), built, 1e-3f) << "the bake answers as the build did";
    // Loading a good bake says nothing, so a line about navigation in the log means that something
    // was out of order.
    EXPECT_FALSE(second.engine().log().contains("navigation"));
}

TEST_F(NavBake, RebuildsAStaleBakeWhenTheGeometryChanges) {
    { GameRun first(world, cache); }
    world.write("Test.json", level(3.0f)); // the wall moved east: the gap is now at the west end
    GameRun second(world, cache);
    EXPECT_EQ(second.source(), NavWorld::Source::Built);
    EXPECT_TRUE(second.engine().log().contains("baked mesh of Test is stale"));
    float way = second.wayAcross();
    // The lower bound rules out a mesh without the wall, where the way would be 16 m, and the
    // upper one rules out the old bake with its 32 m.
    EXPECT_GT(way, 17.0f);
    EXPECT_LT(way, 25.0f) << "round the near west end, not the old east gap";
    EXPECT_EQ(bakes(cache).size(), 2u) << "both kept: the scene may go back";
    // The scene hasn't changed since the second run, so the bake that run wrote must now be found
    // beside the older one.
    GameRun third(world, cache);
    EXPECT_EQ(third.source(), NavWorld::Source::Baked);
}

TEST_F(NavBake, RebuildsADamagedBakeAndRepairsIt) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // The flipped byte leaves the length and the start of the file as they were, so the damage can
    // be noticed only by checking the contents.
    const Damage damages[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a flipped byte", [](std::string& b) { b[b.size() - 7] ^= 0x5a; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"another file", [](std::string& b) { b = "{\"objects\": []}"; }},
    };
    { GameRun first(world, cache); }
    ASSERT_EQ(bakes(cache).size(), 1u);
    // One path serves for all the damages: the scene stays the same, so each rebuild puts its bake
    // back under the same name.
    std::filesystem::path file = bakes(cache)[0];
    for (const Damage& d : damages) {
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        d.apply(bytes);
        // The stream is closed at the end of the statement, so the whole damaged file is in place
        // before the next run opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        {
            GameRun damaged(world, cache);
            EXPECT_EQ(damaged.source(), NavWorld::Source::Built) << d.what;
            EXPECT_TRUE(damaged.engine().log().contains("is damaged")) << d.what;
            EXPECT_GT(damaged.wayAcross(), 30.0f) << d.what;
        }
        // Reading a bake here proves that the run before wrote a good one over the damaged file,
        // which is also the starting point for the next round.
        GameRun repaired(world, cache);
        EXPECT_EQ(repaired.source(), NavWorld::Source::Baked) << d.what;
    }
}

// What other programs or a damaged disk may leave where a bake should be. Each used to abort
// the game, hang it or crash it in the navigation queries; each is told and built again now, in
// the save's cache and in the shipped folder alike.
TEST_F(NavBake, RebuildsWhateverForeignFileStandsInPlaceOfABake) {
    { GameRun first(world, cache); }
    ASSERT_EQ(bakes(cache).size(), 1u);
    // The name of a real bake for this scene, so that whatever is placed there stands exactly
    // where the game will look.
    const std::filesystem::path name = bakes(cache)[0].filename();
    // The forgeries are made from a good bake, so they differ from it in the one thing being
    // tried.
    std::string good;
    {
        std::ifstream in(cache / name, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Foreign {
        const char* what;
        const char* says;
        std::function<void(const std::filesystem::path&)> place;
    };
    const Foreign foreign[] = {
        {"a folder", "is a folder", [](const auto& at) { std::filesystem::create_directory(at); }},
        {"a FIFO", "is a FIFO", [](const auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a 1 GiB file", "is larger than",
         [](const auto& at) {
             std::ofstream(at, std::ios::binary) << "GKNAVMSH";
             std::filesystem::resize_file(at, 1ull << 30); // sparse: no disk used
         }},
        {"a polygon of 200 corners", "is damaged",
         [&](const auto& at) {
             std::ofstream(at, std::ios::binary) << test::forgedBake(good, test::Forgery::PolygonOf200Corners);
         }},
        {"a NaN vertex", "is damaged",
         [&](const auto& at) {
             std::ofstream(at, std::ios::binary) << test::forgedBake(good, test::Forgery::NanVertex);
         }},
    };
    // Five foreign things in two places make ten runs, each with a new engine.
    for (bool shipped : {false, true}) {
        for (const Foreign& f : foreign) {
            // This cache folder is not the fixture's one, which is called "navigation". In the
            // shipped rounds the fixture's folder serves as an empty cache.
            const std::filesystem::path folder = world.dir() / (shipped ? "shipped" : "cache");
            std::filesystem::remove_all(folder);
            std::filesystem::remove_all(cache); // nothing good to fall back on
            std::filesystem::create_directories(folder);
            f.place(folder / name);
            const std::string where = std::string(f.what) + (shipped ? " in the shipped folder" : " in the cache");
            GameRun run(world, shipped ? cache : folder, shipped ? folder : std::filesystem::path());
            EXPECT_EQ(run.source(), NavWorld::Source::Built) << where;
            // The message must carry the full path, so that the player can find the file whichever
            // folder it is in.
            EXPECT_TRUE(run.engine().log().contains("the baked mesh " + (folder / name).string() + " " + f.says))
                << where;
            EXPECT_GT(run.wayAcross(), 30.0f) << where;
        }
    }
}

TEST_F(NavBake, BuildsAtEachLoadWhenTheCacheCannotBeWritten) {
    // A plain file has the folder's name, so the folder can't be created. This works even for a
    // user whom file permissions wouldn't stop.
    std::ofstream(world.dir() / "blocked") << "a file where the folder should be";
    for (int i = 0; i < 2; ++i) {
        GameRun run(world, world.dir() / "blocked");
        // Built in the second round too, since the first could keep nothing. The game still gets a
        // working mesh both times.
        EXPECT_EQ(run.source(), NavWorld::Source::Built);
        EXPECT_TRUE(run.engine().log().contains("cannot keep baked meshes"));
        EXPECT_GT(run.wayAcross(), 30.0f);
    }
}

// The save folder's navigation/ a link (to another program's folder): nothing written there, and
// none of its files taken for an old bake to clean up.
TEST_F(NavBake, KeepsNoBakesInAFolderThatIsALink) {
    const std::filesystem::path elsewhere = world.dir() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::vector<std::filesystem::path> theirs;
    // Named in the pattern of the scene's own old bakes, so a clean-up that went by name would
    // take them.
    for (const char* hash : {"0000000000000001", "0000000000000002", "0000000000000003", "0000000000000004"}) {
        theirs.push_back(elsewhere / ("Test-" + std::string(hash) + ".nav"));
        std::ofstream(theirs.back()) << "not the game's";
    }
    std::filesystem::create_directory_symlink(elsewhere, cache);
    for (int i = 0; i < 2; ++i) {
        GameRun run(world, cache);
        EXPECT_EQ(run.source(), NavWorld::Source::Built);
        EXPECT_TRUE(run.engine().log().contains("is a symbolic link"));
        EXPECT_GT(run.wayAcross(), 30.0f);
    }
    // Directory entries come in no fixed order, so both lists are sorted before they are compared.
    // Equal lists mean that no file was added and none removed.
    std::sort(theirs.begin(), theirs.end());
    std::vector<std::filesystem::path> after = bakes(elsewhere);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, theirs);
}

TEST_F(NavBake, ReadsTheShippedBakeFirstAndNeverWritesIt) {
    std::filesystem::path shipped = world.dir() / "shipped";
    { GameRun bakeStep(world, shipped); }
    ASSERT_EQ(bakes(shipped).size(), 1u);
    // With the cache blocked, a bake can come from the shipped folder alone.
    std::ofstream(world.dir() / "blocked") << "a file where the folder should be";
    {
        // A read-only install: nothing can be written, and nothing needs to be.
        GameRun installed(world, world.dir() / "blocked", shipped);
        EXPECT_EQ(installed.source(), NavWorld::Source::Baked);
        EXPECT_EQ(installed.engine().nav().lastBakeFile().parent_path(), shipped);
        EXPECT_FALSE(installed.engine().log().contains("navigation"));
        EXPECT_GT(installed.wayAcross(), 30.0f);
    }
    // The scene changed after the bake step ran: built, kept in the cache, the shipped bake left alone.
    world.write("Test.json", level(3.0f));
    // Path and time are noted before the run with the changed scene, so that a rewrite under the
    // same name would show as well.
    std::filesystem::path shippedBake = bakes(shipped)[0];
    auto bakedAt = std::filesystem::last_write_time(shippedBake);
    {
        GameRun changed(world, cache, shipped);
        EXPECT_EQ(changed.source(), NavWorld::Source::Built);
        EXPECT_TRUE(changed.engine().log().contains("baked mesh of Test is stale"));
        EXPECT_LT(changed.wayAcross(), 25.0f) << "the new gap, not the shipped bake's";
    }
    EXPECT_EQ(bakes(shipped), std::vector<std::filesystem::path>{shippedBake});
    EXPECT_EQ(std::filesystem::last_write_time(shippedBake), bakedAt);
    EXPECT_EQ(bakes(cache).size(), 1u);
    // The shipped bake is still stale for this scene, so the search must go on to the cache and
    // find the match there.
    GameRun later(world, cache, shipped);
    EXPECT_EQ(later.source(), NavWorld::Source::Baked);
    EXPECT_EQ(later.engine().nav().lastBakeFile().parent_path(), cache);
}

TEST_F(NavBake, LeavesOutABarrierHiddenAsTheSceneStarts) {
    GameRun run(world, cache);
    // No frame has run yet, so the mesh from opening the scene still has the wall in it.
    EXPECT_GT(run.wayAcross(), 30.0f);
    world.object("wall").setActive(false); // as a component's start does with the blown-up rocks
    // The first frame notices that the wall was hidden as the scene started and makes the mesh
    // again without it.
    run.engine().frame(1.0f / 60.0f);
    EXPECT_NEAR(run.wayAcross(), 16.0f, 0.5f) << "straight across where the wall stood";

    // Later in the game a hidden barrier waits for the next load: no pickup costs a build.
    world.object("wall").setActive(true);
    run.engine().frame(1.0f / 60.0f);
    // Still the straight way: after the start, a plain collider that is shown or hidden leaves the
    // mesh alone. A NavObstacle is needed for that.
    EXPECT_NEAR(run.wayAcross(), 16.0f, 0.5f);
}

TEST_F(NavBake, MakesTheMeshAgainWhenANavObstacleIsHiddenOrShownInPlay) {
    world.write("Test.json", R"({"objects": [
  {"id": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"id": "wall", "position": [-3, 1, 0], "components": [{"type": "BoxCollider", "size": [24, 2, 1]}, {"type": "NavObstacle"}]}
]})");
    GameRun run(world, cache);
    // These frames take the scene past its start, so the change below is picked up because of the
    // NavObstacle and not as part of the loading.
    for (int i = 0; i < 3; ++i) run.engine().frame(1.0f / 60.0f);
    EXPECT_GT(run.wayAcross(), 30.0f);
    world.object("wall").setActive(false); // blown up long after the scene started
    EXPECT_GT(run.wayAcross(), 30.0f) << "the old mesh serves until the frame ends";
    run.engine().frame(1.0f / 60.0f);
    EXPECT_NEAR(run.wayAcross(), 16.0f, 0.5f);
    // Works both ways: the wall comes back into the mesh at the end of the next frame, and the way
    // is long again.
    world.object("wall").setActive(true);
    run.engine().frame(1.0f / 60.0f);
    EXPECT_GT(run.wayAcross(), 30.0f);
}

} // namespace
} // namespace gk
