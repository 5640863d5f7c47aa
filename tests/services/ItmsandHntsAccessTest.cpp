/*
 * Checks the reward selectors and the analytics start-up of one component. Selectors are run by
 * name through the type's handler table and read back from gk::fact::nextReward; the start-up is
 * run against a fake backend whose answer each pass chooses.
 */
#include "services/ItmsandHntsAccess.h"

#include "services/AdsDemoScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class FakeAnalytics : public gk::AnalyticsBackend {
public:
    explicit FakeAnalytics(std::string status) : status_(std::move(status)) {}
    // Events are dropped here, so the count checked below is kept by the engine's analytics and
    // not by the backend.
    void logEvent(const std::string&) override {}
    // Answers within the call, so the test has no delayed reply to wait for.
    void checkDependencies(std::function<void(const std::string&)> done) override { done(status_); }

private:
    std::string status_;
};

const char* kScene = R"([{"id": "sel", "components": [{"type": "ItmsandHntsAccess"}]}])";

TEST(ItmsandHntsAccess, EachSelectorWritesItsRewardKind) {
    gk::test::TestWorld world;
    world.open(kScene);
    auto& s = world.component<gk::ItmsandHntsAccess>("sel");
    // The numbers do not follow the names: Access6 is kind 7, while Access1 to Access5 are 8 to
    // 12.
    const std::pair<const char*, int> table[] = {
        {"itemone", 1},   {"itemtwo", 2}, {"itemthree", 3},    {"item4", 4},     {"item5", 5},    {"item6", 6},
        {"Access6", 7},   {"Access1", 8}, {"Access2", 9},      {"Access3", 10},  {"Access4", 11}, {"Access5", 12},
        {"Reviveee", 13}, {"intes", 14},  {"getMyDonkey", 15}, {"letsStart", 16}};
    for (auto [selector, kind] : table) {
        const gk::HandlerInfo* h = s.type().handler(selector);
        ASSERT_NE(h, nullptr) << selector;
        h->invoke(s, gk::Value());
        EXPECT_EQ(gk::fact::nextReward, kind) << selector;
    }
    // Every name above was found and none repeats, so equal sizes mean the type has no other
    // handler.
    EXPECT_EQ(s.type().handlers.size(), std::size(table)) << "no selector beyond these";
}

TEST(ItmsandHntsAccess, AnalyticsStartUpKeepsTheServiceOnlyWhenAvailable) {
    for (const char* status : {"Available", "UnavailableMissing"}) {
        gk::test::TestWorld world;
        gk::Engine& engine = world.open(kScene);
        // Installed after the scene opens but before its first frame, in time for the component's
        // start-up check.
        engine.analytics().setBackend(std::make_unique<FakeAnalytics>(status));
        world.frames(2);
        bool ok = std::string(status) == "Available";
        EXPECT_EQ(world.component<gk::ItmsandHntsAccess>("sel").started(), ok) << status;
        bool logged = false;
        for (const auto& l : engine.log().lines())
            logged |= l.level == gk::LogLevel::Error &&
                      l.text == std::string("Could not resolve all analytics dependencies: ") + status;
        EXPECT_EQ(logged, !ok) << status;
        engine.analytics().logEvent("StartGame");
        EXPECT_EQ(engine.analytics().count("StartGame"), 1) << "events go out whatever the start-up found";
    }
}

} // namespace
