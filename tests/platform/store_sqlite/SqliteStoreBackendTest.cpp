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

StoredValue text(std::string value) { return StoredValue{false, std::move(value), 0}; }
StoredValue integer(long long value) { return StoredValue{true, {}, value}; }

// A settings store on the folder's file that fails the test on any reported error.
std::unique_ptr<SettingsStore> openStore(const TempDir& dir) {
    std::string error;
    auto backend = openSqliteStore(dir.path(), error);
    EXPECT_TRUE(backend) << error;
    return std::make_unique<SettingsStore>(std::move(backend), [](const std::string& e) { ADD_FAILURE() << e; });
}

StoreMap loadFresh(const TempDir& dir) {
    SqliteStoreBackend backend(dir.store());
    std::string error;
    StoreMap values = backend.loadAll(error);
    EXPECT_EQ(error, "");
    return values;
}

// Counts the batches that reach the file.
class CountingBackend final : public StoreBackend {
public:
    explicit CountingBackend(std::string path) : inner(std::move(path)) {}
    StoreMap loadAll(std::string& error) override { return inner.loadAll(error); }
    bool write(const Batch& changed, std::string& error) override {
        ++writes;
        return inner.write(changed, error);
    }
    bool eraseAll(std::string& error) override { return inner.eraseAll(error); }

    SqliteStoreBackend inner;
    int writes = 0;
};

struct FileStamp {
    off_t size = -1;
    long long mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

TEST(SqliteStoreBackend, KeepsTextAndIntegerThroughReopen) {
    TempDir dir;
    const std::string sqlLooking = "x'); DROP TABLE settings; --";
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
        store->flush();
        store->setInt("switches.kind", 42);
        store->flush();
    }
    auto reopened = openStore(dir);
    StoreMap want{
        {"player.name", text("Ünïcødé ✓")}, {"empty", text("")},        {withNul, text(withNul)},
        {sqlLooking, text(sqlLooking)},     {"max", integer(LLONG_MAX)}, {"min", integer(LLONG_MIN)},
        {"zero", integer(0)},               {"switches.kind", integer(42)},
    };
    EXPECT_EQ(reopened->values(), want);
}

TEST(SqliteStoreBackend, WritesABatchAllOrNothing) {
    TempDir dir;
    SqliteStoreBackend backend(dir.store());
    std::string error;
    backend.loadAll(error);
    ASSERT_TRUE(backend.write({{"door.open", integer(0)}}, error)) << error;

    // A trigger refuses one key in the middle of the batch, as a full disk would refuse a page.
    RawDb raw(dir.store());
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Batch batch{{"door.open", integer(1)}, {"key.taken", text("yes")}, {"poison", integer(1)}, {"z", integer(3)}};
    EXPECT_FALSE(backend.write(batch, error));
    EXPECT_NE(error.find("poison"), std::string::npos) << error;
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    raw.exec("DROP TRIGGER refuse");

    // Nothing of the failed batch is there, and the backend is not left inside a transaction.
    ASSERT_TRUE(backend.write({{"after", integer(5)}}, error)) << error;
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"door.open", integer(0)}, {"after", integer(5)}}));
}

TEST(SqliteStoreBackend, FailedFlushKeepsTheChangesForTheNextOne) {
    TempDir dir;
    std::vector<std::string> errors;
    std::string error;
    SettingsStore store(openSqliteStore(dir.path(), error), [&](const std::string& e) { errors.push_back(e); });
    RawDb raw(dir.store());
    raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    store.setInt("chapter", 2);
    store.setText("checkpoint", "garage");
    store.flush();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("disk says no"), std::string::npos) << errors[0];
    EXPECT_TRUE(store.dirty());

    raw.exec("DROP TRIGGER refuse");
    store.flush();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"chapter", integer(2)}, {"checkpoint", text("garage")}}));
}

TEST(SqliteStoreBackend, UnchangedWriteDoesNotTouchTheFile) {
    TempDir dir;
    auto backend = std::make_unique<CountingBackend>(dir.store());
    CountingBackend& counted = *backend;
    SettingsStore store(std::move(backend), [](const std::string& e) { ADD_FAILURE() << e; });
    store.setText("door", "open");
    store.setInt("keys", 3);
    store.flush();
    ASSERT_EQ(counted.writes, 1);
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
    std::string error;
    backend.loadAll(error);
    Batch batch{{"a", integer(1)}, {"locked", integer(2)}, {"z", integer(3)}};
    ASSERT_TRUE(backend.write(batch, error)) << error;
    RawDb raw(dir.store());
    raw.exec("CREATE TRIGGER keep BEFORE DELETE ON settings WHEN OLD.key = 'locked' "
             "BEGIN SELECT RAISE(ABORT, 'kept'); END");

    EXPECT_FALSE(backend.eraseAll(error));
    EXPECT_NE(error.find("kept"), std::string::npos) << error;
    raw.exec("DROP TRIGGER keep");
    EXPECT_EQ(loadFresh(dir), (StoreMap{{"a", integer(1)}, {"locked", integer(2)}, {"z", integer(3)}}));
}

// Restores the process umask on scope exit.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

TEST(SqliteStoreBackend, FilesAreOwnerOnly) {
    TempDir dir;
    UmaskScope noMask(0);  // the modes must be set by the store, not inherited from the umask
    const std::string saveDir = dir.file("share/gorrak");
    std::string error;
    SettingsStore store(openSqliteStore(saveDir, error), [](const std::string& e) { ADD_FAILURE() << e; });
    ASSERT_EQ(error, "");
    store.setInt("chapter", 1);
    store.flush();

    EXPECT_EQ(fileMode(dir.file("share")), 0700u);
    EXPECT_EQ(fileMode(saveDir), 0700u);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string file = saveDir + "/settings.db" + suffix;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(fileMode(file), 0600u) << file;
    }
}

TEST(SqliteStoreBackend, NarrowsTheModeOfAnOlderFile) {
    TempDir dir;
    loadFresh(dir);
    ::chmod(dir.store().c_str(), 0644);
    loadFresh(dir);
    EXPECT_EQ(fileMode(dir.store()), 0600u);
}

TEST(SqliteStoreBackend, RefusesWritesWhenNotOpen) {
    TempDir dir;
    SqliteStoreBackend backend(dir.file("missing/settings.db"));
    std::string error;
    EXPECT_TRUE(backend.loadAll(error).empty());
    EXPECT_NE(error.find("missing/settings.db"), std::string::npos) << error;
    EXPECT_FALSE(backend.isOpen());
    error.clear();
    EXPECT_FALSE(backend.write({{"a", integer(1)}}, error));
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
}

TEST(OpenSqliteStore, ReportsAFolderThatCannotBeMade) {
    TempDir dir;
    writeBytes(dir.file("plain-file"), "x");
    std::string error;
    EXPECT_EQ(openSqliteStore(dir.file("plain-file/saves"), error), nullptr);
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

} // namespace
} // namespace gk
