#include "services/ItmsandHntsAccess.h"

#include "services/AdsDemoScript.h"
#include "state/Facts.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class FakeAnalytics : public gk::AnalyticsBackend {
public:
    explicit FakeAnalytics(std::string status) : status_(std::move(status)) {}
    void logEvent(const std::string&) override {}
    void checkDependencies(std::function<void(const std::string&)> done) override { done(status_); }

private:
    std::string status_;
};

const char* kScene = R"([{"id": "sel", "components": [{"type": "ItmsandHntsAccess"}]}])";

TEST(ItmsandHntsAccess, EachSelectorWritesItsRewardKind) {
    gk::test::TestWorld world;
    world.open(kScene);
    auto& s = world.component<gk::ItmsandHntsAccess>("sel");
    using Op = void (gk::ItmsandHntsAccess::*)();
    const std::pair<Op, int> table[] = {
        {&gk::ItmsandHntsAccess::itemone, 1},      {&gk::ItmsandHntsAccess::itemtwo, 2},
        {&gk::ItmsandHntsAccess::itemthree, 3},    {&gk::ItmsandHntsAccess::item4, 4},
        {&gk::ItmsandHntsAccess::item5, 5},        {&gk::ItmsandHntsAccess::item6, 6},
        {&gk::ItmsandHntsAccess::Access6, 7},      {&gk::ItmsandHntsAccess::Access1, 8},
        {&gk::ItmsandHntsAccess::Access2, 9},      {&gk::ItmsandHntsAccess::Access3, 10},
        {&gk::ItmsandHntsAccess::Access4, 11},     {&gk::ItmsandHntsAccess::Access5, 12},
        {&gk::ItmsandHntsAccess::Reviveee, 13},    {&gk::ItmsandHntsAccess::intes, 14},
        {&gk::ItmsandHntsAccess::getMyDonkey, 15}, {&gk::ItmsandHntsAccess::letsStart, 16}};
    for (auto [op, kind] : table) {
        (s.*op)();
        EXPECT_EQ(gk::fact::nextReward, kind);
    }
}

TEST(ItmsandHntsAccess, AnalyticsStartUpKeepsTheServiceOnlyWhenAvailable) {
    for (const char* status : {"Available", "UnavailableMissing"}) {
        gk::test::TestWorld world;
        gk::Engine& engine = world.open(kScene);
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
