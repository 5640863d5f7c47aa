/*
 * Checks that values given to the store come back from a real SQLite file, and that failed writes,
 * failed erases and unopenable paths leave file and memory consistent. Some tests drive a
 * SettingsStore, where set calls change memory and flush carries them to the backend; others call
 * SqliteStoreBackend directly to see its return values and reports. Failures are provoked by
 * triggers added through a second, raw connection, and dropped again before the recovery is
 * checked. What the file holds is mostly judged by a separate backend opened on the same path, so
 * a value that lives only in the first store's memory cannot pass.
 */
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>

namespace gk {
namespace {

using namespace store_test;

using Batch = std::vector<std::pair<std::string, StoredValue>>;

// Both builders leave the unused half empty or zero, so whole-value equality also catches a value
// that came back as the wrong kind.
StoredValue text(std::string value) { return StoredValue{false, std::move(value), 0}; }
StoredValue integer(long long value) { return StoredValue{true, {}, value}; }

// A settings store on the folder's file that fails the test on anything it reports.
std::unique_ptr<SettingsStore> openStore(const TempDir& dir) {
    return std::make_unique<SettingsStore>(openSqliteStore(dir.path()), failOnNews);
}

// Uses its own backend, closed again on return, so it can read beside a store that is still open.
// Anything logged or reported unsaved fails the calling test, but the values are still returned.
StoreMap loadFile(const std::string& file) {
    SqliteStoreBackend backend(file);
    StoreReport report;
    StoreMap values = backend.loadAll(report);
    EXPECT_EQ(report.log, "");
    EXPECT_EQ(report.unsaved, "");
    return values;
}

StoreMap loadFresh(const TempDir& dir) { return loadFile(dir.store()); }

// Counts the batches that reach the file.
class CountingBackend final : public StoreBackend {
public:
    explicit CountingBackend(std::string path) : inner(std::move(path)) {}
    StoreMap loadAll(StoreReport& report) override { return inner.loadAll(report); }
    bool write(const Batch& changed, StoreReport& report) override {
        // Counted before the call is passed on, so a refused batch would count too; erases are not
        // counted.
        ++writes;
        return inner.write(changed, report);
    }
    bool eraseAll(StoreReport& report) override { return inner.eraseAll(report); }

    SqliteStoreBackend inner;
    int writes = 0;
};

// A missing file keeps both fields at -1, so it equals another missing file and differs from one
// that exists.
struct FileStamp {
    off_t size = -1;
    long long mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2,000,000,005. The LL
    // factor keeps the product in 64 bits.
    return {st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

TEST(SqliteStoreBackend, KeepsTextAndIntegerThroughReopen) {
    TempDir dir;
    const std::string sqlLooking = "x'); DROP TABLE settings; --";
    // The explicit length is 6 + 1 + 5 = 12; without it the string would end at the NUL and the
    // test would only cover "before".
    const std::string withNul("before\0after", 12);
    {
        auto store = openStore(dir);
        store->setText("player.name", "Ünïcødé ✓");
        store->setText("empty", "");
        store->setText(withNul, withNul);
        store->setText(sqlLooking, sqlLooking);
        store->setInt("max", LLONG_MAX);
        store->setInt("min", LLONG_MIN);
        store->setInt("zero", 0);
        store->setText("switches.kind", "was text");
        // This flush puts the text form in the file first, so the next one has to replace a stored
        // row with a value of the other kind.
        store->flush();
        store->setInt("switches.kind", 42);
        store->flush();
    }
    auto reopened = openStore(dir);
    StoreMap want{
        {"player.name", text("Ünïcødé ✓")},
        {"empty", text("")},
        {withNul, text(withNul)},
        {sqlLooking, text(sqlLooking)},
        {"max", integer(LLONG_MAX)},
        {"min", integer(LLONG_MIN)},
        {"zero", integer(0)},
        {"switches.kind", integer(42)},
    };
    // Comparing the whole map also fails on a key that should not be there, such as a NUL key cut
    // short.
    EXPECT_EQ(reopened->values(), want);
}

TEST(SqliteStoreBackend, WritesABatchAllOrNothing) {
    TempDir dir;
    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    backend.loadAll(report);
    ASSERT_TRUE(backend.write({{"door.open", integer(0)}}, report)) << report.log;

    // A trigger refuses one key in the middle of the batch, as a full disk would refuse a page.
    RawDb raw(dir.store());
    raw.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The refused key is third of four, so there are changes on both sides of it: door.open must
    // stay 0 rather than become 1, and neither key.taken nor z may appear.
    Batch batch{{"door.open", integer(1)}, {"key.taken", text("yes")}, {"poison", integer(1)}, {"z", integer(3)}};
    EXPECT_FALSE(backend.write(batch, report));
    EXPECT_NE(report.log.find("poison"), std::string::npos) << report.log;
    EXPECT_NE(report.log.find("refused"), std::string::npos) << report.log;
    raw.exec("DROP TRIGGER refuse");

    // Nothing of the failed batch is there, and the backend is not left inside a transaction.
    ASSERT_TRUE(backend.write({{"after", integer(5)}}, report)) << report.log;
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"door.open", integer(0)}, {"after", integer(5)}}));
}

TEST(SqliteStoreBackend, FailedFlushKeepsTheChangesForTheNextOne) {
    TempDir dir;
    std::vector<StoreNews> news;
    SettingsStore store(openSqliteStore(dir.path()), [&](const StoreNews& n) { news.push_back(n); });
    RawDb raw(dir.store());
    // With no WHEN clause the trigger refuses each insert, so nothing from the coming flush can be
    // stored.
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    store.setInt("chapter", 2);
    store.setText("checkpoint", "garage");
    store.flush();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, StoreNews::Unsaved);
    EXPECT_NE(news[0].log.find("disk says no"), std::string::npos) << news[0].log;
    EXPECT_TRUE(store.dirty());

    raw.exec("DROP TRIGGER refuse");
    // No value is set again between the two flushes, so what reaches the file now can only be what
    // the store kept from the failed one.
    store.flush(true);
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[1].kind, StoreNews::SavingAgain);
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"chapter", integer(2)}, {"checkpoint", text("garage")}}));
}

TEST(SqliteStoreBackend, UnchangedWriteDoesNotTouchTheFile) {
    TempDir dir;
    auto backend = std::make_unique<CountingBackend>(dir.store());
    // Taken before the pointer is moved into the store; the move hands over ownership without
    // relocating the object, so the reference holds as long as the store lives.
    CountingBackend& counted = *backend;
    SettingsStore store(std::move(backend), failOnNews);
    store.setText("door", "open");
    store.setInt("keys", 3);
    store.flush();
    ASSERT_EQ(counted.writes, 1);
    // In WAL mode a commit is appended to this file and the main one may stay unchanged until a
    // checkpoint, so both are stamped.
    const std::string wal = dir.store() + "-wal";
    FileStamp dbBefore = stampOf(dir.store()), walBefore = stampOf(wal);

    for (int frame = 0; frame < 50; ++frame) {
        store.setText("door", "open");
        store.setInt("keys", 3);
        store.flush();
    }
    EXPECT_EQ(counted.writes, 1);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(stampOf(dir.store()), dbBefore);
    EXPECT_EQ(stampOf(wal), walBefore);

    // The same check sees a real change, so the stamps above are worth something.
    store.setInt("keys", 4);
    store.flush();
    EXPECT_EQ(counted.writes, 2);
    EXPECT_NE(stampOf(wal), walBefore);
}

TEST(SqliteStoreBackend, EraseAllClearsTheFile) {
    TempDir dir;
    {
        auto store = openStore(dir);
        store->setInt("chapter", 3);
        store->setText("name", "Ana");
        store->flush();
        // The keys were flushed before this, so the erase has to remove stored rows as well as
        // clear the map in memory.
        store->eraseAll();
        EXPECT_TRUE(store->values().empty());
        store->setInt("after.erase", 1);
        store->flush();
    }
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"after.erase", integer(1)}}));
}

TEST(SqliteStoreBackend, EraseAllIsOneTransaction) {
    TempDir dir;
    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    backend.loadAll(report);
    // Only the middle key will refuse deletion, so a row removed ahead of it has to come back when
    // the erase fails.
    Batch batch{{"a", integer(1)}, {"locked", integer(2)}, {"z", integer(3)}};
    ASSERT_TRUE(backend.write(batch, report)) << report.log;
    RawDb raw(dir.store());
    raw.exec(
        "CREATE TRIGGER keep BEFORE DELETE ON settings WHEN OLD.key = 'locked' "
        "BEGIN SELECT RAISE(ABORT, 'kept'); END");

    EXPECT_FALSE(backend.eraseAll(report));
    EXPECT_NE(report.log.find("kept"), std::string::npos) << report.log;
    raw.exec("DROP TRIGGER keep");
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"a", integer(1)}, {"locked", integer(2)}, {"z", integer(3)}}));
}

// Restores the process umask on scope exit.
struct UmaskScope {
    // umask returns the previous mask as it sets the new one. The mask belongs to the whole
    // process, so leaving it changed would affect later tests.
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

TEST(SqliteStoreBackend, FilesAreOwnerOnly) {
    TempDir dir;
    UmaskScope noMask(0); // the modes must be set by the store, not inherited from the umask
    const std::string saveDir = dir.file("share/gorrak");
    SettingsStore store(openSqliteStore(saveDir), failOnNews);
    store.setInt("chapter", 1);
    store.flush();

    EXPECT_EQ(fileMode(dir.file("share")), 0700u);
    EXPECT_EQ(fileMode(saveDir), 0700u);
    // Checked while the store is open, because SQLite normally deletes the -wal and -shm files
    // when the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = saveDir + "/settings.db" + suffix;
        // Asserted first because fileMode returns 0 for a missing file, which would look like a
        // wrong mode.
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(fileMode(file), 0600u) << file;
    }
}

TEST(SqliteStoreBackend, NarrowsTheModeOfAnOlderFile) {
    TempDir dir;
    // Creates the file and closes it; the mode is then widened by hand, and the second load has to
    // narrow it on opening.
    loadFresh(dir);
    ::chmod(dir.store().c_str(), 0644);
    loadFresh(dir);
    EXPECT_EQ(fileMode(dir.store()), 0600u);
}

TEST(SqliteStoreBackend, AFolderThatCannotBeMadeStopsSavingAndIsTriedAgain) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's permissions.
    writeBytes(dir.file("plain-file"), "x");
    SqliteStoreBackend backend(dir.file("plain-file/saves/settings.db"));
    StoreReport report;
    EXPECT_TRUE(backend.loadAll(report).empty());
    EXPECT_NE(report.log.find("plain-file"), std::string::npos) << report.log;
    EXPECT_NE(report.unsaved, "");
    EXPECT_FALSE(backend.isOpen());
    // A fresh report, so the message checked below must come from the write and not from the
    // failed load.
    StoreReport writeReport;
    EXPECT_FALSE(backend.write({{"a", integer(1)}}, writeReport));
    EXPECT_NE(writeReport.log.find("not saved"), std::string::npos) << writeReport.log;

    // Once the folder can be made, the next try opens the file.
    fs::remove(dir.file("plain-file"));
    StoreMap stored;
    StoreReport again;
    // The same backend object is used again, which shows that a failed open does not rule out a
    // later one.
    EXPECT_TRUE(backend.reopen(stored, again)) << again.log;
    EXPECT_TRUE(backend.write({{"a", integer(1)}}, again)) << again.log;
    EXPECT_EQ(loadFile(dir.file("plain-file/saves/settings.db")), (StoreMap{{"a", integer(1)}}));
}

} // namespace
} // namespace gk
