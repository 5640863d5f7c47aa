#include "engine/Engine.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Store : ::testing::Test {
    Store() {
        auto b = std::make_unique<gk::MemoryStoreBackend>();
        backend = b.get();
        store = std::make_unique<gk::SettingsStore>(std::move(b), [this](const gk::StoreNews& n) { news.push_back(n); });
    }
    gk::MemoryStoreBackend* backend;
    std::unique_ptr<gk::SettingsStore> store;
    std::vector<gk::StoreNews> news;
};

// Storage that can be taken away and given back, as a disk fills up and is freed again.
class FlakyStorage : public gk::StoreBackend {
public:
    gk::StoreMap saved;         // what storage holds
    std::string down;           // while not empty, every call fails for this reason
    bool readableWhileDown = false;  // loadAll still returns `saved` while down (a read-only file)
    std::vector<gk::StoreBatch> batches;  // every batch written
    int erases = 0;
    int reopens = 0;

    gk::StoreMap loadAll(gk::StoreReport& report) override {
        if (down.empty()) return saved;
        refuse(report);
        return readableWhileDown ? saved : gk::StoreMap{};
    }
    bool reopen(gk::StoreMap& stored, gk::StoreReport& report) override {
        ++reopens;
        if (!down.empty()) return refuse(report);
        stored = saved;
        return true;
    }
    bool write(const gk::StoreBatch& batch, gk::StoreReport& report) override {
        if (!down.empty()) return refuse(report);
        for (const auto& [key, value] : batch) saved[key] = value;
        batches.push_back(batch);
        return true;
    }
    bool eraseAll(gk::StoreReport& report) override {
        if (!down.empty()) return refuse(report);
        saved.clear();
        ++erases;
        return true;
    }

private:
    bool refuse(gk::StoreReport& report) const {
        report.log = "storage refused: " + down;
        report.unsaved = down;
        return false;
    }
};

gk::StoredValue text(const std::string& v) { return gk::StoredValue{false, v, 0}; }
gk::StoredValue integer(long long v) { return gk::StoredValue{true, {}, v}; }

// A store on flaky storage with a clock the test moves by hand.
struct Flaky : ::testing::Test {
    FlakyStorage* storage = nullptr;
    std::unique_ptr<gk::SettingsStore> store;
    std::vector<gk::StoreNews> news;
    double now = 100.0;

    // `prepare` sets up the storage before the store loads from it.
    template <class F> void open(F&& prepare) {
        auto backend = std::make_unique<FlakyStorage>();
        storage = backend.get();
        prepare(*storage);
        store = std::make_unique<gk::SettingsStore>(
            std::move(backend), [this](const gk::StoreNews& n) { news.push_back(n); }, [this] { return now; });
    }
    int count(gk::StoreNews::Kind kind) const {
        return static_cast<int>(std::count_if(news.begin(), news.end(), [&](const auto& n) { return n.kind == kind; }));
    }
    // Frames of flushes over `seconds` of clock.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            now += 0.1;
            store->flush();
        }
    }
};

} // namespace

TEST_F(Store, AbsentKeysAndOtherKindsReadEmpty) {
    store->setInt("played", 1);
    EXPECT_EQ(store->getText("played"), "");
    EXPECT_EQ(store->getInt("played"), 1);
    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getText("never"), "");
}

TEST_F(Store, UnchangedWritesReachNoStorage) {
    store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    for (int i = 0; i < 100; ++i) store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    store->setText("redKey", "true ");
    store->setInt("wheels_count", 3);
    store->flush();
    EXPECT_EQ(backend->writes, 2) << "two changed keys, one batch";
    EXPECT_EQ(backend->saved.at("wheels_count").integer, 3);
}

TEST_F(Store, EraseAllClearsMemoryAndStorageAtOnce) {
    store->setText("Music", "yes");
    store->flush();
    store->setText("unsaved", "x");
    store->eraseAll();
    EXPECT_FALSE(store->has("Music"));
    EXPECT_TRUE(backend->saved.empty());
    store->flush();
    EXPECT_TRUE(backend->saved.empty()) << "an erased change is not written afterwards";
}

TEST_F(Flaky, AWriteThatFailsIsToldOnceKeptAndWrittenWhenStorageIsBack) {
    open([](FlakyStorage&) {});
    storage->down = "the disk is full";
    store->setText("lighter", "true");
    play(10.0);
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
    EXPECT_EQ(news.at(0).reason, "the disk is full");
    EXPECT_EQ(store->unsavedReason(), "the disk is full");
    EXPECT_TRUE(store->dirty()) << "the change waits for a later flush";
    EXPECT_EQ(store->getText("lighter"), "true") << "the game plays on with it";

    storage->down.clear();
    play(gk::SettingsStore::kRetrySeconds + 0.5);
    EXPECT_EQ(storage->saved, (gk::StoreMap{{"lighter", text("true")}}));
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(count(gk::StoreNews::SavingAgain), 1);
    EXPECT_EQ(store->unsavedReason(), "");
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
}

TEST_F(Flaky, StorageIsTriedAgainOnlyWhenTheRetryIsDueOrAtOnceWhenAsked) {
    open([](FlakyStorage& s) { s.down = "the save file is in use by another program"; });
    ASSERT_EQ(count(gk::StoreNews::Unsaved), 1);
    play(gk::SettingsStore::kRetrySeconds * 3 - 0.05);
    EXPECT_EQ(storage->reopens, 2) << "not once a frame";
    store->flush(true);
    EXPECT_EQ(storage->reopens, 3) << "quitting or going to the background tries at once";
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
}

TEST_F(Flaky, StorageLostAtStartIsMergedWhenItComesBack) {
    open([](FlakyStorage& s) {
        s.saved = {{"redKey", text("true")}, {"wheels_count", integer(2)}};
        s.down = "no permission to write the save file";
    });
    EXPECT_TRUE(store->values().empty()) << "nothing could be read";
    store->setInt("wheels_count", 3);
    store->setText("carKey", "true");

    storage->down.clear();
    play(gk::SettingsStore::kRetrySeconds + 0.5);
    // What this run changed wins; what only storage had is neither lost there nor in memory.
    gk::StoreMap want{{"redKey", text("true")}, {"wheels_count", integer(3)}, {"carKey", text("true")}};
    EXPECT_EQ(storage->saved, want);
    EXPECT_EQ(store->values(), want);
    EXPECT_EQ(count(gk::StoreNews::SavingAgain), 1);
}

TEST_F(Flaky, ValuesReadFromUnwritableStorageAreNotWrittenBack) {
    open([](FlakyStorage& s) {
        s.saved = {{"redKey", text("true")}, {"Music", text("no")}};
        s.down = "the save file is read-only";
        s.readableWhileDown = true;
    });
    EXPECT_EQ(store->getText("redKey"), "true") << "the player keeps their progress for this run";
    store->setText("lighter", "true");
    storage->saved["Music"] = text("yes");  // changed on the disk meanwhile

    storage->down.clear();
    store->flush(true);
    ASSERT_EQ(storage->batches.size(), 1u);
    EXPECT_EQ(storage->batches[0], (gk::StoreBatch{{"lighter", text("true")}}));
    EXPECT_EQ(store->getText("Music"), "yes");
}

TEST_F(Flaky, AnEraseWhileUnsavedReachesStorageBeforeLaterWrites) {
    open([](FlakyStorage& s) {
        s.saved = {{"redKey", text("true")}, {"played", integer(1)}};
        s.down = "the disk is full";
        s.readableWhileDown = true;
    });
    store->eraseAll();
    store->setText("Music", "yes");

    storage->down.clear();
    store->flush(true);
    EXPECT_EQ(storage->erases, 1);
    EXPECT_EQ(storage->saved, (gk::StoreMap{{"Music", text("yes")}}));
    EXPECT_EQ(store->values(), storage->saved);
}

TEST_F(Flaky, AFailedEraseIsNotForgotten) {
    open([](FlakyStorage& s) { s.saved = {{"redKey", text("true")}}; });
    storage->down = "the disk reported an error";
    store->eraseAll();
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
    EXPECT_TRUE(store->dirty());

    storage->down.clear();
    store->flush(true);
    EXPECT_TRUE(storage->saved.empty()) << "the progress must not come back at the next start";
    EXPECT_FALSE(store->dirty());
}

// What the engine makes of the store's news: the log, from its very first line, and the screen.
struct EngineStore : ::testing::Test {
    FlakyStorage* storage = nullptr;
    std::vector<std::string> echoed;
    std::unique_ptr<gk::Engine> engine;

    void start(const std::string& down) {
        auto backend = std::make_unique<FlakyStorage>();
        storage = backend.get();
        storage->down = down;
        gk::EngineSetup setup;
        setup.store = std::move(backend);
        setup.echo = [this](const gk::LogLine& line) { echoed.push_back(line.text); };
        engine = std::make_unique<gk::Engine>(std::move(setup));
    }
    int logged(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(EngineStore, ProgressThatCannotBeSavedIsSaidOnceFromTheFirstLineAndOnScreen) {
    start("the disk is full");
    ASSERT_FALSE(echoed.empty()) << "the store's finding at start never reached the echo";
    EXPECT_NE(echoed[0].find("storage refused"), std::string::npos) << echoed[0];
    EXPECT_EQ(engine->noticeText(), "Progress cannot be saved: the disk is full");
    engine->store().setText("redKey", "true");
    for (int i = 0; i < 30; ++i) engine->frame(1.0f / 30.0f);
    engine->flush();
    EXPECT_EQ(logged("Progress cannot be saved: the disk is full"), 1);

    storage->down.clear();
    engine->flush();
    EXPECT_EQ(storage->saved.at("redKey").text, "true");
    EXPECT_EQ(engine->noticeText(), "Progress is saved again");
    EXPECT_EQ(logged("Progress cannot be saved"), 1);
}

TEST_F(EngineStore, AHealthyStoreSaysNothing) {
    start("");
    engine->store().setText("redKey", "true");
    engine->frame(1.0f / 30.0f);
    EXPECT_EQ(engine->noticeText(), "");
    EXPECT_TRUE(echoed.empty());
}
