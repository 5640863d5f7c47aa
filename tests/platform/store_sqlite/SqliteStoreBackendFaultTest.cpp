// A healthy save meets a full disk, a failing disk, a read-only or foreign file and another
// process's lock, at start and in the middle of play: the file must stay exactly as it is, the
// game must play on with what it holds, and everything must be written once the fault is gone.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/FaultVfs.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace gk {
namespace {

using namespace store_test;

// Sets isInt, then the text, then the integer. The field of the other kind stays zero here and
// empty in integer(), so expected values are always built in one form for the map comparisons
// below.
StoredValue text(std::string value) { return StoredValue{false, std::move(value), 0}; }
StoredValue integer(long long value) { return StoredValue{true, {}, value}; }

// One key is later overwritten (wheels_count, 2 to 3), while redKey and played are never set
// again, so finding them at the end shows that old values survive a recovery.
const StoreMap kSaved{{"redKey", text("true")}, {"wheels_count", integer(2)}, {"played", integer(1)}};

// Installs the fault VFS before handing out its name, because SQLite looks a VFS up by name when
// it opens a database.
SqliteStoreOptions faulty() {
    FaultVfs::install();
    return SqliteStoreOptions{FaultVfs::kName, 0};
}

// A save the way a finished run leaves it: closed, every batch in the file.
void writeHealthySave(const TempDir& dir) {
    SettingsStore store(openSqliteStore(dir.path()), failOnNews);
    for (const auto& [key, value] : kSaved) {
        if (value.isInt) store.setInt(key, value.integer);
        else store.setText(key, value.text);
    }
    store.flush();
}

// Reads through a fresh backend without the fault VFS. Both callers still hold their store open,
// so a match shows the values were committed and not merely kept in that store's memory.
StoreMap readBack(const TempDir& dir) {
    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    StoreMap values = backend.loadAll(report);
    EXPECT_EQ(report.log, "");
    EXPECT_EQ(report.unsaved, "");
    return values;
}

struct FaultCase {
    const char* name;
    bool atOpen; // armed before the store opens; otherwise between open and a commit
    FaultPlan plan;
    // Matched as a substring of the reported reason, so it may be just a part of the full
    // sentence.
    const char* reason; // what the player is told
    bool keepsValues;   // at open: the file can still be read (with its journal, or as the file alone when
                        // the WAL index is out of reach), so the run starts with its values
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

// The three Wal write cases with SQLITE_IOERR_WRITE differ only in errno: EIO, EROFS and EACCES
// must each give another reason, so the SQLite code alone cannot decide the text. Likewise
// SQLITE_CANTOPEN with EACCES loses the values when the database open fails, but keeps them when
// only the WAL index mapping does.
const FaultCase kFaults[] = {
    {"FullAtOpen", true, {FaultAt::ShmMap, FaultFile::Database, SQLITE_FULL, ENOSPC}, "the disk is full", true},
    {"IoErrorAtOpen",
     true,
     {FaultAt::Read, FaultFile::Database, SQLITE_IOERR_READ, EIO},
     "the disk reported an error",
     false},
    {"ReadOnlyAtOpen", true, {FaultAt::Open, FaultFile::Database, 0, 0, true}, "the save file is read-only", true},
    {"PermissionAtOpen",
     true,
     {FaultAt::Open, FaultFile::Database, SQLITE_CANTOPEN, EACCES},
     "no permission to write the save file",
     false},
    {"PermissionOnTheWalIndexAtOpen",
     true,
     {FaultAt::ShmMap, FaultFile::Database, SQLITE_CANTOPEN, EACCES},
     "no permission to write the save file",
     true},
    {"LockedAtOpen", true, {FaultAt::Lock, FaultFile::Database, SQLITE_BUSY}, "in use by another program", true},
    {"FullAtCommit", false, {FaultAt::Write, FaultFile::Wal, SQLITE_FULL, ENOSPC}, "the disk is full", true},
    {"IoErrorAtCommit",
     false,
     {FaultAt::Write, FaultFile::Wal, SQLITE_IOERR_WRITE, EIO},
     "the disk reported an error",
     true},
    {"ReadOnlyDiskAtCommit",
     false,
     {FaultAt::Write, FaultFile::Wal, SQLITE_IOERR_WRITE, EROFS},
     "the disk is read-only",
     true},
    {"PermissionAtCommit",
     false,
     {FaultAt::Write, FaultFile::Wal, SQLITE_IOERR_WRITE, EACCES},
     "no permission to write the save file",
     true},
    {"LockedAtCommit", false, {FaultAt::ShmLock, FaultFile::Database, SQLITE_BUSY}, "in use by another program", true},
};

class SqliteStoreBackendFault : public testing::TestWithParam<FaultCase> {};

TEST_P(SqliteStoreBackendFault, LeavesTheFilePlaysOnAndWritesEverythingOnceItCan) {
    const FaultCase& c = GetParam();
    TempDir dir;
    writeHealthySave(dir);
    const std::string before = readBytes(dir.store());
    std::vector<StoreNews> news;
    auto listen = [&](const StoreNews& n) { news.push_back(n); };

    // Optional, so that one variable can be armed on either side of the open and disarmed by hand
    // before the recovery half of the test.
    std::optional<ArmedFault> fault;
    if (c.atOpen) fault.emplace(c.plan);
    SettingsStore store(openSqliteStore(dir.path(), faulty()), listen);
    if (!c.atOpen) fault.emplace(c.plan);
    EXPECT_EQ(store.values(), c.keepsValues ? kSaved : StoreMap{});
    store.setText("carKey", "true");
    store.setInt("wheels_count", 3);
    // Repeated failing flushes must add no further report: with the flush after the loop there are
    // 21 attempts and still one entry in news.
    for (int frame = 0; frame < 20; ++frame) store.flush();
    store.flush(true);

    // Guards against an empty pass: a plan that no SQLite call ran into would prove nothing.
    EXPECT_GT(FaultVfs::hits(), 0) << "the fault was never met";
    // Asserts rather than expects, since news[0] is read next.
    ASSERT_EQ(news.size(), 1u) << "said once";
    EXPECT_EQ(news[0].kind, StoreNews::Unsaved);
    EXPECT_NE(news[0].reason.find(c.reason), std::string::npos) << news[0].reason << " / " << news[0].log;
    EXPECT_NE(news[0].log.find(dir.store()), std::string::npos) << news[0].log;
    EXPECT_EQ(store.getText("carKey"), "true");
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << "a healthy save was moved aside";
    // For faults armed later, the store has already opened the file normally, so only its values
    // are compared, at the end.
    if (c.atOpen) { EXPECT_TRUE(holdsBytes(dir.store(), before)); }

    fault.reset();
    store.flush(true);
    ASSERT_EQ(news.size(), 2u) << news.back().log;
    EXPECT_EQ(news[1].kind, StoreNews::SavingAgain);
    EXPECT_FALSE(store.dirty());
    // For IoErrorAtOpen the run started empty and held only carKey and wheels_count=3. After
    // recovery redKey and played=1 must come from the file, while 3 wins over the stored 2: old
    // values are merged in beneath the run's changes.
    StoreMap want = kSaved;
    want["carKey"] = text("true");
    want["wheels_count"] = integer(3);
    EXPECT_EQ(store.values(), want);
    EXPECT_EQ(readBack(dir), want);
}

// The case name becomes part of the test name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Faults, SqliteStoreBackendFault, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStoreBackend, AFileReportedCorruptInPlayIsReopenedAndGetsEverything) {
    TempDir dir;
    writeHealthySave(dir);
    std::vector<StoreNews> news;
    SettingsStore store(openSqliteStore(dir.path(), faulty()), [&](const StoreNews& n) { news.push_back(n); });
    {
        // Armed for this block only: the flush inside fails, and the one after the block must
        // write the same change, which the store has to keep until then.
        ArmedFault corrupt({FaultAt::Write, FaultFile::Wal, SQLITE_CORRUPT});
        store.setText("lighter", "true");
        store.flush();
    }
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].reason, "the save file is damaged");
    store.flush(true);
    StoreMap want = kSaved;
    want["lighter"] = text("true");
    EXPECT_EQ(readBack(dir), want);
}

TEST(SqliteStoreBackend, RefusesToFollowALinkInPlaceOfTheFile) {
    TempDir dir;
    writeHealthySave(dir);
    const std::string elsewhere = dir.file("elsewhere.db");
    // The link's target is a healthy save, so the empty result below can only come from refusing
    // the link, not from unreadable content.
    fs::rename(dir.store(), elsewhere);
    ::chmod(elsewhere.c_str(), 0644);
    fs::create_symlink(elsewhere, dir.store());
    const std::string before = readBytes(elsewhere);

    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    EXPECT_TRUE(backend.loadAll(report).empty());
    EXPECT_EQ(report.unsaved, "the save file is a link to another file");
    EXPECT_NE(report.log.find("symbolic link"), std::string::npos) << report.log;
    EXPECT_FALSE(backend.isOpen());
    // The mode was set explicitly above, so this does not depend on the umask and would show a
    // permission change made through the link.
    EXPECT_EQ(fileMode(elsewhere), 0644u) << "the link's target had its mode changed";
    EXPECT_TRUE(holdsBytes(elsewhere, before));
    EXPECT_TRUE(fs::is_symlink(dir.store()));
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

TEST(SqliteStoreBackend, RefusesToFollowALinkInPlaceOfAJournal) {
    TempDir dir;
    writeHealthySave(dir);
    const std::string elsewhere = dir.file("elsewhere");
    writeBytes(elsewhere, "not the game's");
    ::chmod(elsewhere.c_str(), 0644);
    // Here the database itself is a regular, healthy file. SQLite keeps its journal at this very
    // name, so following the link would put journal data into an unrelated file.
    fs::create_symlink(elsewhere, dir.store() + "-wal");

    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    backend.loadAll(report);
    EXPECT_EQ(report.unsaved, "the save file is a link to another file");
    EXPECT_EQ(fileMode(elsewhere), 0644u);
    EXPECT_TRUE(holdsBytes(elsewhere, "not the game's"));
}

} // namespace
} // namespace gk
