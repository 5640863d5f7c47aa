/*
 * Checks a key-value store that keeps values in memory, hands changes to a storage backend in
 * batches, and carries on when that storage fails. The simple cases use a memory backend; the
 * failure cases call open, which swaps in a store on FlakyStorage, whose down text makes it fail
 * with that reason until cleared. A hand-moved clock and forced flushes bring retries about
 * without real waiting. The tests compare what the store reads back, what storage holds and which
 * news the store reported.
 */
#include "engine/SettingsStore.h"
#include "tests/support/FlakyStorage.h"

#include <gtest/gtest.h>

#include <algorithm>

using gk::test::FlakyStorage;

namespace {

// The first member tells the kinds apart: false for text, true for an integer. The member of the
// other kind is left empty or zero.
gk::StoredValue text(const std::string& v) { return gk::StoredValue{false, v, 0}; }
gk::StoredValue integer(long long v) { return gk::StoredValue{true, {}, v}; }

// A store on memory storage; `open` puts it on flaky storage with a clock the test moves by hand.
struct SettingsStore : ::testing::Test {
    SettingsStore() {
        auto b = std::make_unique<gk::MemoryStoreBackend>();
        // Taken before the move, because b is null afterwards and the tests still need to look
        // inside the backend.
        backend = b.get();
        store =
            std::make_unique<gk::SettingsStore>(std::move(b), [this](const gk::StoreNews& n) { news.push_back(n); });
    }
    // Goes with the store made in the constructor. Since open replaces that store, tests that call
    // it look at storage instead.
    gk::MemoryStoreBackend* backend;
    // Null until open is called.
    FlakyStorage* storage = nullptr;
    std::unique_ptr<gk::SettingsStore> store;
    std::vector<gk::StoreNews> news;
    // In seconds. The store made by open reads it through a callback; the constructor's store is
    // given no clock.
    double now = 100.0;

    // `prepare` sets up the storage before the store loads from it.
    template <class F> void open(F&& prepare) {
        auto flaky = std::make_unique<FlakyStorage>();
        storage = flaky.get();
        prepare(*storage);
        // The news callback can run while the store is still being built, so a load from failing
        // storage is already in news when open returns.
        store = std::make_unique<gk::SettingsStore>(
            std::move(flaky), [this](const gk::StoreNews& n) { news.push_back(n); }, [this] { return now; });
    }
    int count(gk::StoreNews::Kind kind) const {
        return static_cast<int>(std::count_if(news.begin(), news.end(), [&](const auto& n) { return n.kind == kind; }));
    }
    // Frames of flushes over `seconds` of clock.
    void play(double seconds) {
        // The clock moves before each flush, and the span is rounded up to whole steps: play(0.25)
        // flushes three times, at 0.1, 0.2 and 0.3 s past the start.
        for (double t = 0; t < seconds; t += 0.1) {
            now += 0.1;
            store->flush();
        }
    }
};

} // namespace

// A value keeps its kind and is not converted on reading, so the 1 under played reads as empty
// text. An absent key gives the same empty results as a stored 0 or "".
TEST_F(SettingsStore, AbsentKeysAndOtherKindsReadEmpty) {
    store->setInt("played", 1);
    EXPECT_EQ(store->getText("played"), "");
    EXPECT_EQ(store->getInt("played"), 1);
    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getText("never"), "");
}

// Setting a key to the value it already has must leave nothing to flush, however often it is done.
TEST_F(SettingsStore, UnchangedWritesReachNoStorage) {
    store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    for (int i = 0; i < 100; ++i) store->setText("redKey", "true");
    store->flush();
    EXPECT_EQ(backend->writes, 1);
    // The trailing space makes this a different text: the comparison is exact.
    store->setText("redKey", "true ");
    store->setInt("wheels_count", 3);
    store->flush();
    EXPECT_EQ(backend->writes, 2) << "two changed keys, one batch";
    EXPECT_EQ(backend->saved.at("wheels_count").integer, 3);
}

TEST_F(SettingsStore, EraseAllClearsMemoryAndStorageAtOnce) {
    store->setText("Music", "yes");
    store->flush();
    // A pending change must be dropped with the rest. If it stayed queued, the last flush would
    // put it into the cleared storage.
    store->setText("unsaved", "x");
    store->eraseAll();
    EXPECT_FALSE(store->has("Music"));
    EXPECT_TRUE(backend->saved.empty());
    store->flush();
    EXPECT_TRUE(backend->saved.empty()) << "an erased change is not written afterwards";
}

TEST_F(SettingsStore, AWriteThatFailsIsToldOnceKeptAndWrittenWhenStorageIsBack) {
    open([](FlakyStorage&) {});
    // Storage goes down after the load, so the failure first shows in a flush. The ten seconds
    // make about 100 flushes, yet one Unsaved report may come out of them.
    storage->down = "the disk is full";
    store->setText("lighter", "true");
    play(10.0);
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
    EXPECT_EQ(news.at(0).reason, "the disk is full");
    EXPECT_EQ(store->unsavedReason(), "the disk is full");
    EXPECT_TRUE(store->dirty()) << "the change waits for a later flush";
    EXPECT_EQ(store->getText("lighter"), "true") << "the game plays on with it";

    storage->down.clear();
    // The extra half second leaves room for play's 0.1 s steps, so that a retry falls due within
    // the span.
    play(gk::SettingsStore::kRetrySeconds + 0.5);
    EXPECT_EQ(storage->saved, (gk::StoreMap{{"lighter", text("true")}}));
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(count(gk::StoreNews::SavingAgain), 1);
    EXPECT_EQ(store->unsavedReason(), "");
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
}

TEST_F(SettingsStore, StorageIsTriedAgainOnlyWhenTheRetryIsDueOrAtOnceWhenAsked) {
    open([](FlakyStorage& s) { s.down = "the save file is in use by another program"; });
    // Storage was already down at the load, and that failure is the one report; the failed retries
    // below add none.
    ASSERT_EQ(count(gk::StoreNews::Unsaved), 1);
    // The span asked for is just short of three retry periods, so two timed reopens are expected.
    // The forced flush then makes the third without waiting.
    play(gk::SettingsStore::kRetrySeconds * 3 - 0.05);
    EXPECT_EQ(storage->reopens, 2) << "not once a frame";
    store->flush(true);
    EXPECT_EQ(storage->reopens, 3) << "quitting or going to the background tries at once";
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
}

TEST_F(SettingsStore, StorageLostAtStartIsMergedWhenItComesBack) {
    open([](FlakyStorage& s) {
        s.saved = {{"redKey", text("true")}, {"wheels_count", integer(2)}};
        s.down = "no permission to write the save file";
    });
    EXPECT_TRUE(store->values().empty()) << "nothing could be read";
    // Set without knowing what storage holds: 3 replaces an unseen 2, and redKey is not known at
    // all. Writing memory over storage would lose redKey, hence the merge.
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

TEST_F(SettingsStore, ValuesReadFromUnwritableStorageAreNotWrittenBack) {
    open([](FlakyStorage& s) {
        s.saved = {{"redKey", text("true")}, {"Music", text("no")}};
        s.down = "the save file is read-only";
        s.readableWhileDown = true;
    });
    EXPECT_EQ(store->getText("redKey"), "true") << "the player keeps their progress for this run";
    store->setText("lighter", "true");
    // Memory still has "no" here. Writing back everything the store holds would overwrite this
    // "yes", so the batch may contain just lighter, and Music must be read afresh.
    storage->saved["Music"] = text("yes"); // changed on the disk meanwhile

    storage->down.clear();
    store->flush(true);
    ASSERT_EQ(storage->batches.size(), 1u);
    EXPECT_EQ(storage->batches[0], (gk::StoreBatch{{"lighter", text("true")}}));
    EXPECT_EQ(store->getText("Music"), "yes");
}

// Keys that start with "settings." survive the erase, whether already saved or still pending;
// redKey does not.
TEST_F(SettingsStore, EraseAllKeepsThePlayersOwnSettings) {
    store->setText("redKey", "true");
    store->setInt("settings.captions", 1);
    store->setInt("settings.quality", 4);
    store->flush();
    store->setInt("settings.lookX", 150); // chosen this frame, not yet flushed
    store->eraseAll();
    EXPECT_FALSE(store->has("redKey"));
    EXPECT_EQ(store->getInt("settings.captions"), 1);
    EXPECT_EQ(store->getInt("settings.lookX"), 150);
    // No flush comes between the erase and this check, so eraseAll itself must have written the
    // pending lookX beside the two saved settings.
    EXPECT_EQ(backend->saved, (gk::StoreMap{{"settings.captions", integer(1)},
                                            {"settings.lookX", integer(150)},
                                            {"settings.quality", integer(4)}}))
        << "the settings reach storage with the erase itself";
}

// The erase cannot reach storage yet and has to be remembered along with Music. Done after the
// write, it would wipe Music; left out, it would let redKey and played come back in the merge.
TEST_F(SettingsStore, AnEraseWhileUnsavedReachesStorageBeforeLaterWrites) {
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

TEST_F(SettingsStore, AFailedEraseIsNotForgotten) {
    open([](FlakyStorage& s) { s.saved = {{"redKey", text("true")}}; });
    storage->down = "the disk reported an error";
    // Storage worked at the load and fails in the erase itself, so Unsaved is reported without a
    // flush.
    store->eraseAll();
    EXPECT_EQ(count(gk::StoreNews::Unsaved), 1);
    // An erase still owed to storage counts as a change even though no value is waiting; without
    // that, the flush would have nothing to do and redKey would stay stored.
    EXPECT_TRUE(store->dirty());

    storage->down.clear();
    store->flush(true);
    EXPECT_TRUE(storage->saved.empty()) << "the progress must not come back at the next start";
    EXPECT_FALSE(store->dirty());
}
