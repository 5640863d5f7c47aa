// The engine's own services: quality levels, addresses it opens, and what it makes of the
// settings store's news.

#include "engine/Engine.h"
#include "tests/support/FlakyStorage.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using gk::test::FlakyStorage;

namespace {

// What the engine makes of the store's news: the log, from its very first line, and the screen.
struct Engine : ::testing::Test {
    // Points into the backend that the engine owns after start(), so it is null before that call
    // and usable only while the engine lives.
    FlakyStorage* storage = nullptr;
    std::vector<std::string> echoed;
    // Declared last and so destroyed first: its echo writes into `echoed`, which has to be there
    // as long as the engine is.
    std::unique_ptr<gk::Engine> engine;

    // `down` is the reason the storage gives for refusing. It is set before the engine is built,
    // so the engine meets the fault while it is being constructed.
    void start(const std::string& down) {
        auto backend = std::make_unique<FlakyStorage>();
        storage = backend.get();
        storage->down = down;
        gk::EngineSetup setup;
        setup.store = std::move(backend);
        // Collects lines as they are logged, including those from the constructor, when a test has
        // no engine to ask yet.
        setup.echo = [this](const gk::LogLine& line) { echoed.push_back(line.text); };
        engine = std::make_unique<gk::Engine>(std::move(setup));
    }
    // Counts the lines that hold the fragment, adding 1 for each; two hits within one line still
    // count once.
    int logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

} // namespace

TEST_F(Engine, QualityLevelIsClampedAndOnlyWebAddressesOpen) {
    gk::test::TestWorld world;
    gk::Engine& opened = world.open("[]");
    // Levels run from 0 to 4, so 9 becomes 4 and -3 becomes 0 instead of being refused.
    opened.setQualityLevel(9);
    EXPECT_EQ(opened.qualityLevel(), 4);
    opened.setQualityLevel(-3);
    EXPECT_EQ(opened.qualityLevel(), 0);
    // Turned down are schemes other than http and https, an address with a space in it, and one
    // that has a scheme but no host.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", "", "http://"})
        EXPECT_FALSE(opened.openUrl(bad)) << bad;
    EXPECT_TRUE(opened.openUrl("https://gorrak.example/games"));
    EXPECT_TRUE(opened.log().contains("open URL https://gorrak.example/games"));
}

TEST_F(Engine, ProgressThatCannotBeSavedIsSaidOnceFromTheFirstLineAndOnScreen) {
    start("the disk is full");
    ASSERT_FALSE(echoed.empty()) << "the store's finding at start never reached the echo";
    EXPECT_NE(echoed[0].find("storage refused"), std::string::npos) << echoed[0];
    EXPECT_EQ(engine->noticeText(), "Progress cannot be saved: the disk is full");
    // Written while the storage refuses. The store keeps the value in memory, and the flush after
    // the recovery brings it to the storage.
    engine->store().setText("redKey", "true");
    // A second of frames and then a flush give the store chances to fail again; the message must
    // still stand in the log once.
    for (int i = 0; i < 30; ++i) engine->frame(1.0f / 30.0f);
    engine->flush();
    EXPECT_EQ(logged("Progress cannot be saved: the disk is full"), 1);

    storage->down.clear();
    engine->flush();
    EXPECT_EQ(storage->saved.at("redKey").text, "true");
    EXPECT_EQ(engine->noticeText(), "Progress is saved again");
    EXPECT_EQ(logged("Progress cannot be saved"), 1);
}

TEST_F(Engine, AHealthyStoreSaysNothing) {
    start("");
    engine->store().setText("redKey", "true");
    engine->frame(1.0f / 30.0f);
    EXPECT_EQ(engine->noticeText(), "");
    EXPECT_TRUE(echoed.empty());
}

namespace {

// A browser that is never there: the opener reports at once.
struct NoBrowser final : gk::SystemServices {
    int opened = 0;
    void openUrl(const std::string&, std::function<void()> failed) override {
        ++opened;
        // Reports from inside openUrl, before the engine's own call has returned, which is the
        // earliest a failure can come.
        failed();
    }
    void quit() override {}
};

} // namespace

TEST_F(Engine, APageNoBrowserCanOpenIsToldOnScreen) {
    gk::EngineSetup setup;
    setup.headless = false;
    auto system = std::make_unique<NoBrowser>();
    // Taken before the move, since `system` is empty after it; the engine keeps the object alive.
    NoBrowser* browser = system.get();
    setup.system = std::move(system);
    gk::Engine opened(std::move(setup));
    // True means that the address was accepted and handed on, not that a page opened; the failure
    // is told separately.
    EXPECT_TRUE(opened.openUrl("https://gorrak.example/games"));
    EXPECT_EQ(browser->opened, 1);
    EXPECT_EQ(opened.noticeText(), "") << "the report is taken on the main loop";
    opened.frame(1.0f / 60);
    EXPECT_EQ(opened.noticeText(), gk::Engine::kNoBrowserNotice);
}

TEST_F(Engine, TheQualityChosenIsTheLevelOfTheNextLaunch) {
    auto first = std::make_unique<gk::MemoryStoreBackend>();
    gk::MemoryStoreBackend* disk = first.get();
    gk::StoreMap saved;
    {
        gk::EngineSetup setup;
        setup.store = std::move(first);
        gk::Engine opened(std::move(setup));
        EXPECT_EQ(opened.qualityLevel(), gk::kDefaultQualityLevel);
        opened.setQualityLevel(4);
        // The level has to reach the backend before its contents are copied, and the copy is made
        // inside the block because `disk` dies with the engine.
        opened.flush();
        saved = disk->saved;
    }
    auto second = std::make_unique<gk::MemoryStoreBackend>();
    // A second backend with the first one's contents stands for the same disk at the next launch.
    second->saved = saved;
    gk::EngineSetup setup;
    setup.store = std::move(second);
    gk::Engine relaunched(std::move(setup));
    EXPECT_EQ(relaunched.qualityLevel(), 4);
}

TEST_F(Engine, StartsAtTheStoredQualityHeldInItsRange) {
    struct Case {
        const char* stored;
        // Without a value the key is left out of the store altogether, which is the case of a
        // first launch.
        std::optional<gk::StoredValue> value;
        int level;
    };
    const std::vector<Case> cases{
        {"nothing", std::nullopt, gk::kDefaultQualityLevel},
        {"0", gk::StoredValue{true, "", 0}, 0},
        {"4", gk::StoredValue{true, "", 4}, 4},
        {"-3", gk::StoredValue{true, "", -3}, 0},
        {"9", gk::StoredValue{true, "", 9}, 4},
        // One past 2^32: cut to an int it would read as 1.
        {"4294967297", gk::StoredValue{true, "", 4294967297LL}, 4},
    };
    // The stored level is read while the engine is built, so each case needs an engine of its own,
    // with its store filled beforehand.
    for (const Case& c : cases) {
        auto disk = std::make_unique<gk::MemoryStoreBackend>();
        if (c.value) disk->saved[gk::Engine::kQualityKey] = *c.value;
        gk::EngineSetup setup;
        setup.store = std::move(disk);
        gk::Engine launched(std::move(setup));
        EXPECT_EQ(launched.qualityLevel(), c.level) << "stored " << c.stored;
    }
}

// A store written after construction (a scenario's setup lines) counts once it is taken, as at a
// launch; until then the level stays.
TEST_F(Engine, TakesTheStoredQualityWhenAskedAsALaunchDoes) {
    gk::Engine launched{gk::EngineSetup{}};
    // Goes straight to the store and past setQualityLevel, so the engine's own level has no part
    // in the change yet.
    launched.store().setInt(gk::Engine::kQualityKey, 0);
    EXPECT_EQ(launched.qualityLevel(), gk::kDefaultQualityLevel);
    launched.takeStoredQuality();
    EXPECT_EQ(launched.qualityLevel(), 0);
}
