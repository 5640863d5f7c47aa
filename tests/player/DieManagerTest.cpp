#include "player/DieManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Notes, as each event is sent, whether the engine has by then been asked for "Menu" (here a
// scene the build list lacks, so the request leaves its line in the log).
class LoadSeenBeforeEvent : public gk::AnalyticsBackend {
public:
    LoadSeenBeforeEvent(gk::Engine& engine, bool& seen) : engine_(engine), seen_(seen) {}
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
    gk::Engine& engine = world.open(R"([{"id": "panel", "active": false, "components": [{"type": "DieManager"}]}])");
    world.frames(2);
    EXPECT_FALSE(engine.log().contains("rewarded-video")) << "asked only when the panel first shows";
    world.object("panel").setActive(true);
    world.frames(1);
    EXPECT_TRUE(engine.log().contains("no rewarded-video controller"));
    EXPECT_EQ(engine.log().count(gk::LogLevel::Error), 0);
}

} // namespace
