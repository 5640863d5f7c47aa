/*
 * Checks two ways out of a capture, to the menu and back into the game. The first two tests run
 * the DieManager component on a single panel and read the outcome from the engine's log and
 * analytics counts. The last two call the static revive() directly with a Revival that caught()
 * builds from the kCaught scene, then compare which objects are active.
 */
#include "player/DieManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Notes, as each event is sent, whether the engine has by then been asked for "Menu" (here a
// scene the build list lacks, so the request leaves its line in the log).
class LoadSeenBeforeEvent : public gk::AnalyticsBackend {
public:
    LoadSeenBeforeEvent(gk::Engine& engine, bool& seen) : engine_(engine), seen_(seen) {}
    // Overwritten at each event, so the flag tells about the latest one; the test expects a single
    // InmenuFromDie.
    void logEvent(const std::string&) override { seen_ = engine_.log().contains("\"Menu\""); }
    void checkDependencies(std::function<void(const std::string&)> done) override { done("Available"); }

private:
    gk::Engine& engine_;
    bool& seen_;
};

TEST(DieManager, SendsInmenuFromDieAfterAskingForTheMenu) {
    gk::test::TestWorld world;
    gk::Engine& engine = world.open(R"([{"id": "panel", "components": [{"type": "DieManager"}]}])");
    bool seen = false;
    engine.analytics().setBackend(std::make_unique<LoadSeenBeforeEvent>(engine, seen));
    world.frames(1);
    world.component<gk::DieManager>("panel").menu();
    EXPECT_EQ(engine.analytics().count("InmenuFromDie"), 1);
    EXPECT_TRUE(seen) << "the load was asked for before the event went out";
}

TEST(DieManager, WithoutAnAdControllerTheRequestIsLoggedAndNothingElse) {
    gk::test::TestWorld world;
    // The panel starts hidden, so the first two frames must pass without a request; switching it
    // on sets the request off.
    gk::Engine& engine = world.open(R"([{"id": "panel", "active": false, "components": [{"type": "DieManager"}]}])");
    world.frames(2);
    EXPECT_FALSE(engine.log().contains("rewarded-video")) << "asked only when the panel first shows";
    world.object("panel").setActive(true);
    world.frames(1);
    EXPECT_TRUE(engine.log().contains("no rewarded-video controller"));
    EXPECT_EQ(engine.log().count(gk::LogLevel::Error), 0);
}

// A capture as the monster leaves it: its close-up and the die panel up, the player and the
// monsters hidden.
const char* kCaught =
    R"([{"id": "attack"}, {"id": "other"}, {"id": "g1", "active": false}, {"id": "g2", "active": false},
  {"id": "panel"}, {"id": "player", "active": false, "position": [3, 1, 4], "rotation": [0, 70, 0]}])";

gk::Revival caught(gk::test::TestWorld& w) {
    auto r = [&](const char* id) { return w.object(id).ref(); };
    // Filled by position. The list's second entry is an empty reference that revive() has to pass
    // over without throwing, unlike an empty die panel. The player takes both of the last two
    // places.
    return {r("attack"), {r("other"), {}}, r("g1"), r("g2"), r("panel"), r("player"), r("player")};
}

TEST(DieManager, ReviveUndoesTheCaptureAndPlacesThePlayerWithoutTurningIt) {
    gk::test::TestWorld world;
    world.open(kCaught);
    gk::DieManager::revive(caught(world), [] { return gk::vec3(0, 1, -46); });
    for (const char* id : {"attack", "other", "panel"}) EXPECT_FALSE(world.object(id).activeSelf()) << id;
    for (const char* id : {"g1", "g2", "player"}) EXPECT_TRUE(world.object(id).activeSelf()) << id;
    gk::Transform& body = world.object("player").transform();
    EXPECT_EQ(body.position(), gk::vec3(0, 1, -46));
    EXPECT_NEAR(body.eulerAngles().y, 70.0f, 1e-3f);
}

TEST(DieManager, AnEmptyDiePanelEndsTheRevivalThereWithTheStepsBeforeItDone) {
    gk::test::TestWorld world;
    world.open(kCaught);
    gk::Revival revival = caught(world);
    // This reference carries a name but no object, so using it throws MissingReference.
    revival.diePanel = gk::Ref<gk::SceneObject>("DiePanel");
    bool asked = false;
    EXPECT_THROW(gk::DieManager::revive(revival,
                                        [&] {
                                            asked = true;
                                            return gk::vec3(0);
                                        }),
                 gk::MissingReference);
    // The half-done state shows the order: the close-up is already off and the monsters are back,
    // while the player, whose turn comes after the panel, is still hidden.
    EXPECT_FALSE(world.object("attack").activeSelf());
    EXPECT_TRUE(world.object("g2").activeSelf());
    EXPECT_FALSE(world.object("player").activeSelf());
    EXPECT_FALSE(asked) << "the spot is asked for last";
}

} // namespace
