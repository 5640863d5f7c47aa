// Other programs at the save: one that replaces or deletes the file while the game runs, a second
// copy of the game, a newer version of the game, a value of a kind this build does not know, and
// something that is not a file at all. None of it may cost a save, and none of it is damage.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gk {
namespace {

using namespace store_test;

StoredValue text(std::string value) { return StoredValue{false, std::move(value), 0}; }
StoredValue integer(long long value) { return StoredValue{true, {}, value}; }

// What a store told its owner, by kind.
struct Heard {
    std::vector<StoreNews> news;
    SettingsStore::Listener listener() {
        return [this](const StoreNews& n) { news.push_back(n); };
    }
    std::vector<std::string> reasons(StoreNews::Kind kind) const {
        std::vector<std::string> out;
        for (const auto& n : news)
            if (n.kind == kind) out.push_back(n.reason);
        return out;
    }
};

// Reads a save file as the next launch would, failing on anything it has to say.
StoreMap launch(const std::string& file) {
    SqliteStoreBackend backend(file);
    StoreReport report;
    StoreMap values = backend.loadAll(report);
    EXPECT_EQ(report.log, "") << file;
    EXPECT_EQ(report.unsaved, "") << file;
    return values;
}

// A save of another run of the game (a backup, a synced copy), closed: everything in the file.
void writeOtherSave(const std::string& file, const std::string& wheels) {
    SqliteStoreBackend backend(file);
    StoreReport report;
    backend.loadAll(report);
    ASSERT_TRUE(backend.write({{"wheels_count", integer(std::stoll(wheels))}, {"stones", text("true")}}, report));
}

void kill(pid_t child) {
    if (child <= 0) return;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// --- Another program replaces or deletes the file under the running game ---

struct TakeOver {
    const char* name;
    void (*act)(const TempDir& dir); // what the other program does to settings.db or its folder
    bool leavesAFile;                // the other program's file is then settings.db
    const char* notice;              // what the player is told
};

void PrintTo(const TakeOver& c, std::ostream* out) { *out << c.name; }

// The other program's save, made in a folder of its own (the game holds the save folder's lock).
std::string otherSave(const TempDir& other) {
    writeOtherSave(other.store(), "3");
    return other.store();
}

// Where save folders moved away by another program go; removed at the end of the run.
std::string moveAway(const TempDir& dir) {
    static TempDir elsewhere;
    static int moved = 0;
    std::string to = elsewhere.file("moved-" + std::to_string(++moved));
    fs::rename(dir.path(), to);
    return to;
}

const char* const kReplaced = "Another program replaced the save; progress is kept in settings.db.unsaved-1";
const char* const kDeleted = "Another program deleted the save; the game saved its progress anew";

const TakeOver kTakeOvers[] = {
    // A sync tool: the new file is written beside and renamed over the old one.
    {"RenamedOver",
     [](const TempDir& dir) {
         TempDir other;
         fs::copy_file(otherSave(other), dir.file("incoming.db"));
         fs::rename(dir.file("incoming.db"), dir.store());
     },
     true, kReplaced},
    // A backup restore: the old file's own bytes overwritten, the inode kept.
    {"CopiedOver",
     [](const TempDir& dir) {
         TempDir other;
         writeBytes(dir.store(), readBytes(otherSave(other)));
     },
     true, kReplaced},
    {"Deleted", [](const TempDir& dir) { fs::remove(dir.store()); }, false, kDeleted},
    // The whole save folder renamed away (a tidy-up, a sync tool's conflict copy).
    {"FolderMovedAway", [](const TempDir& dir) { moveAway(dir); }, false,
     "Another program moved the save folder away; the game saved its progress anew"},
    // The folder renamed away and another one with a save put in its place (a restore).
    {"FolderReplaced",
     [](const TempDir& dir) {
         moveAway(dir);
         fs::create_directory(dir.path());
         writeOtherSave(dir.store(), "3");
     },
     true, "Another program replaced the save folder; progress is kept in settings.db.unsaved-1"},
};

class SqliteStoreBackendTakeOver : public testing::TestWithParam<TakeOver> {};

TEST_P(SqliteStoreBackendTakeOver, KeepsTheOtherFileAndTheGamesProgressBesideIt) {
    TempDir dir;
    Heard heard;
    auto store = std::make_unique<SettingsStore>(openSqliteStore(dir.path()), heard.listener());
    store->setText("redKey", "true");
    store->setInt("wheels_count", 1);
    store->flush();
    const std::string theirBytes = [&] {
        GetParam().act(dir);
        return fs::exists(dir.store()) ? readBytes(dir.store()) : std::string();
    }();

    store->setText("carKey", "true");
    store->flush();
    store.reset();

    const StoreMap ours{{"redKey", text("true")}, {"wheels_count", integer(1)}, {"carKey", text("true")}};
    if (GetParam().leavesAFile) {
        EXPECT_TRUE(holdsBytes(dir.store(), theirBytes)) << "the other program's file was written";
        EXPECT_EQ(launch(dir.store()), (StoreMap{{"wheels_count", integer(3)}, {"stones", text("true")}}));
        EXPECT_EQ(launch(dir.file("settings.db.unsaved-1")), ours);
    } else {
        EXPECT_EQ(launch(dir.store()), ours);
    }
    EXPECT_EQ(heard.reasons(StoreNews::Switched), std::vector<std::string>{GetParam().notice});
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << "nothing here is damaged";
    EXPECT_TRUE(heard.reasons(StoreNews::Unsaved).empty());
}

TEST_P(SqliteStoreBackendTakeOver, IsNoticedOnQuitWithNothingLeftToWrite) {
    TempDir dir;
    Heard heard;
    {
        SettingsStore store(openSqliteStore(dir.path()), heard.listener());
        store.setText("redKey", "true");
        store.flush();
        GetParam().act(dir);
        store.flush(true); // quit
    }
    const std::string kept = GetParam().leavesAFile ? dir.file("settings.db.unsaved-1") : dir.store();
    EXPECT_EQ(launch(kept), (StoreMap{{"redKey", text("true")}}));
    EXPECT_EQ(heard.reasons(StoreNews::Switched).size(), 1u);
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

// Plays the game in a child process (two keys written, then frames with nothing to write), lets
// the other program act, and kills the game `afterMs` later. Returns the other program's bytes.
std::string killGameAfterTakeOver(const TempDir& dir, const TakeOver& takeOver, int afterMs) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t game = ::fork();
    if (game != 0) ::close(fds[1]);
    // Killed on every way out, a failed assertion's included.
    struct Killed {
        pid_t pid;
        ~Killed() { kill(pid); }
    } killed{game};
    if (game == 0) {
        ::close(fds[0]);
        SettingsStore store(openSqliteStore(dir.path()));
        store.setText("redKey", "true");
        store.setInt("wheels_count", 1);
        store.flush();
        char ready = 'y';
        (void)!::write(fds[1], &ready, 1);
        for (;;) { // frames
            store.flush();
            ::usleep(10000);
        }
    }
    char ready = 0;
    (void)!::read(fds[0], &ready, 1);
    ::close(fds[0]);
    EXPECT_EQ(ready, 'y');
    EXPECT_TRUE(fs::exists(dir.store() + "-wal")) << "the game's journal holds its batch";
    takeOver.act(dir);
    const std::string theirBytes = takeOver.leavesAFile ? readBytes(dir.store()) : std::string();
    ::usleep(static_cast<useconds_t>(afterMs) * 1000);
    return theirBytes;
}

// The game playing on with nothing to write, then killed: its journal must not be left beside the
// other program's file, where the next launch would replay it into that file.
TEST_P(SqliteStoreBackendTakeOver, IsNoticedWithinASecondByAGameThatIsThenKilled) {
    TempDir dir;
    const std::string theirBytes = killGameAfterTakeOver(dir, GetParam(), 1500);

    const StoreMap ours{{"redKey", text("true")}, {"wheels_count", integer(1)}};
    if (GetParam().leavesAFile) {
        EXPECT_TRUE(holdsBytes(dir.store(), theirBytes));
        EXPECT_EQ(launch(dir.store()), (StoreMap{{"wheels_count", integer(3)}, {"stones", text("true")}}));
        EXPECT_EQ(launch(dir.file("settings.db.unsaved-1")), ours);
    } else {
        EXPECT_EQ(launch(dir.store()), ours);
    }
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

// Killed at once, before it could notice: what the game left is dealt with by the next launch.
// Its journal beside the other program's file is set aside, never replayed into that file nor
// taken for damage, and the launch after that has nothing left to say.
TEST_P(SqliteStoreBackendTakeOver, LeftBehindByAGameKilledBeforeItNoticedIsSetAsideAtTheNextLaunch) {
    TempDir dir;
    const std::string theirBytes = killGameAfterTakeOver(dir, GetParam(), 0);
    const StoreMap theirs{{"wheels_count", integer(3)}, {"stones", text("true")}};

    StoreMap values;
    {
        SqliteStoreBackend backend(dir.store());
        StoreReport report;
        values = backend.loadAll(report);
        EXPECT_EQ(report.unsaved, "");
        EXPECT_FALSE(report.setAside);
    }
    if (GetParam().leavesAFile) {
        EXPECT_EQ(values, theirs);
        EXPECT_TRUE(holdsBytes(dir.store(), theirBytes)) << "the game's journal went into the other program's file";
    }
    {
        SqliteStoreBackend backend(dir.store());
        StoreReport report;
        backend.loadAll(report);
        EXPECT_EQ(report.log, "") << "told once";
        EXPECT_TRUE(backend.write({{"carKey", text("true")}}, report));
    }
    StoreMap next = GetParam().leavesAFile ? theirs : StoreMap{};
    next["carKey"] = text("true");
    EXPECT_EQ(launch(dir.store()), next);
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(OtherPrograms, SqliteStoreBackendTakeOver, testing::ValuesIn(kTakeOvers),
                         [](const auto& info) { return std::string(info.param.name); });

// What went with a folder moved away is the game's own save, its journal included: it is left
// whole as it went, and nothing more is written into it, not even on quit.
TEST(SqliteStoreBackend, LeavesASaveFolderMovedAwayAsItWent) {
    TempDir dir;
    std::string moved, file, journal;
    {
        SettingsStore store(openSqliteStore(dir.path()), [](const StoreNews&) {});
        store.setText("redKey", "true");
        store.flush();
        moved = moveAway(dir);
        file = readBytes(moved + "/settings.db");
        journal = readBytes(moved + "/settings.db-wal");
        ASSERT_FALSE(journal.empty()) << "the batch is in the journal";
        store.setText("carKey", "true");
        store.flush();
        store.flush(true);
    }
    EXPECT_TRUE(holdsBytes(moved + "/settings.db", file));
    EXPECT_TRUE(holdsBytes(moved + "/settings.db-wal", journal));
    EXPECT_EQ(filesStartingWith(moved, ""),
              (std::vector<std::string>{"settings.db", "settings.db-shm", "settings.db-wal", "settings.db.owner"}));
    EXPECT_EQ(launch(moved + "/settings.db"), (StoreMap{{"redKey", text("true")}}));
    EXPECT_EQ(launch(dir.store()), (StoreMap{{"redKey", text("true")}, {"carKey", text("true")}}));
}

TEST(SqliteStoreBackend, ItsOwnWritesAndCheckpointsAreNotTakenForAnotherProgram) {
    TempDir dir;
    SettingsStore store(openSqliteStore(dir.path()), failOnNews);
    // Enough pages to make SQLite fold its journal into the file on the way.
    for (int batch = 0; batch < 40; ++batch) {
        for (int key = 0; key < 50; ++key)
            store.setText("key." + std::to_string(key), std::string(200, static_cast<char>('a' + batch % 26)));
        store.flush();
    }
    store.eraseAll();
    store.setText("redKey", "true");
    store.flush(true);
    EXPECT_FALSE(fs::exists(dir.file("settings.db.unsaved-1")));
}

// The store folds its journal into the file itself, recording it while it lasts: the journal stays
// bounded, and a game killed after such folds leaves a journal the next launch reads back whole.
TEST(SqliteStoreBackend, AKilledGamesOwnJournalIsReadBackAfterItsFoldsAndStaysBounded) {
    TempDir dir;
    constexpr int kBatches = 600;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t game = ::fork();
    if (game == 0) {
        ::close(fds[0]);
        SettingsStore store(openSqliteStore(dir.path()));
        for (int batch = 0; batch < kBatches; ++batch) {
            for (int key = 0; key < 50; ++key)
                store.setText("key." + std::to_string(key), std::to_string(batch) + std::string(200, 'a' + batch % 26));
            store.setInt("batch", batch);
            store.flush();
        }
        char done = 'y';
        (void)!::write(fds[1], &done, 1);
        ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    (void)!::read(fds[0], &done, 1);
    ::close(fds[0]);
    const auto journal = fs::file_size(dir.store() + "-wal");
    kill(game);
    ASSERT_EQ(done, 'y');
    EXPECT_LT(journal, 6u << 20) << "the journal was left to grow";
    StoreMap values = launch(dir.store());
    EXPECT_EQ(values["batch"], integer(kBatches - 1));
    EXPECT_EQ(values["key.49"].text.substr(0, 3), std::to_string(kBatches - 1));
}

// --- A second copy of the game on the same save ---

// Runs a copy of the game's store in a child process that holds the save until it is killed;
// returns its pid once the store is open.
pid_t runOtherCopy(const TempDir& dir) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        SettingsStore store(openSqliteStore(dir.path()));
        store.setInt("wheels_count", 1);
        store.flush();
        char ready = store.unsavedReason().empty() ? 'y' : 'n';
        (void)!::write(fds[1], &ready, 1);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char ready = 0;
    (void)!::read(fds[0], &ready, 1);
    ::close(fds[0]);
    EXPECT_EQ(ready, 'y') << "the first copy could not save";
    return child;
}

TEST(SqliteStoreBackend, ASecondCopyIsToldAndWritesNothing) {
    TempDir dir;
    pid_t first = runOtherCopy(dir);
    const std::string before = readBytes(dir.store());
    const std::string walBefore = readBytes(dir.store() + "-wal");
    Heard heard;
    {
        SettingsStore second(openSqliteStore(dir.path()), heard.listener());
        EXPECT_EQ(second.getInt("wheels_count"), 1) << "it plays what the save holds";
        second.setInt("wheels_count", 2);
        second.setText("redKey", "true");
        second.flush();
        second.flush(true);
        second.eraseAll();
        second.flush(true);
    }
    kill(first);
    EXPECT_EQ(heard.reasons(StoreNews::Unsaved), std::vector<std::string>{"the game is already running on this save"});
    EXPECT_TRUE(holdsBytes(dir.store(), before));
    EXPECT_TRUE(holdsBytes(dir.store() + "-wal", walBefore));
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
}

TEST(SqliteStoreBackend, TakesOverTheLockOfACopyThatDied) {
    TempDir dir;
    kill(runOtherCopy(dir));
    {
        SettingsStore store(openSqliteStore(dir.path()), failOnNews);
        EXPECT_EQ(store.getInt("wheels_count"), 1);
        store.setInt("wheels_count", 2);
        store.flush();
    }
    EXPECT_EQ(launch(dir.store()), (StoreMap{{"wheels_count", integer(2)}}));
}

// --- A save of a newer version, and values of a kind this build does not know ---

TEST(SqliteStoreBackend, KeepsANewerGamesSaveUntouchedAndPlaysItInMemory) {
    TempDir dir;
    writeOtherSave(dir.store(), "3");
    RawDb(dir.store()).exec("PRAGMA user_version = 2");
    const std::string before = readBytes(dir.store());
    Heard heard;
    {
        SettingsStore store(openSqliteStore(dir.path()), heard.listener());
        EXPECT_EQ(store.getInt("wheels_count"), 3);
        store.setText("redKey", "true");
        store.flush();
        store.flush(true);
        EXPECT_EQ(store.getText("redKey"), "true");
    }
    EXPECT_EQ(heard.reasons(StoreNews::Unsaved),
              std::vector<std::string>{"the save needs a newer version of the game"});
    EXPECT_TRUE(holdsBytes(dir.store(), before));
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    EXPECT_EQ(RawDb(dir.store()).text("PRAGMA user_version"), "2");
}

struct ForeignRow {
    const char* name;
    const char* insert; // the row another program (or a newer game) left
};

void PrintTo(const ForeignRow& c, std::ostream* out) { *out << c.name; }

const ForeignRow kForeignRows[] = {
    {"UnknownKind", "INSERT INTO settings VALUES('volume', 'float', 0.5)"},
    {"RealUnderAnInteger", "INSERT INTO settings VALUES('wheels_count', 'integer', 2.5)"},
    {"BlobUnderAText", "INSERT INTO settings VALUES('redKey', 'text', X'00FF')"},
    {"TextUnderAnInteger", "INSERT INTO settings VALUES('played', 'integer', 'three')"},
    {"KeyNotText", "INSERT INTO settings VALUES(X'00FF', 'integer', 1)"},
};

class SqliteStoreBackendForeignRow : public testing::TestWithParam<ForeignRow> {};

TEST_P(SqliteStoreBackendForeignRow, ReadsAsNeverWrittenAndTheRestIsKept) {
    TempDir dir;
    {
        SqliteStoreBackend backend(dir.store());
        StoreReport report;
        backend.loadAll(report);
        ASSERT_TRUE(backend.write({{"carKey", text("true")}, {"Music", text("no")}}, report));
    }
    RawDb(dir.store()).exec(GetParam().insert);
    Heard heard;
    {
        SettingsStore store(openSqliteStore(dir.path()), heard.listener());
        EXPECT_EQ(store.values(), (StoreMap{{"carKey", text("true")}, {"Music", text("no")}}));
        store.setInt("wheels_count", 4);
        store.setText("redKey", "true");
        store.setInt("played", 1);
        store.flush();
    }
    ASSERT_EQ(heard.news.size(), 1u);
    EXPECT_EQ(heard.news[0].kind, StoreNews::Fault);
    EXPECT_NE(heard.news[0].log.find("read as never written"), std::string::npos) << heard.news[0].log;
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    // What the game wrote took the place of the row it could not read.
    SqliteStoreBackend backend(dir.store());
    StoreReport report;
    StoreMap after = backend.loadAll(report);
    EXPECT_EQ(after["wheels_count"], integer(4));
    EXPECT_EQ(after["redKey"], text("true"));
    EXPECT_EQ(after["carKey"], text("true"));
}

INSTANTIATE_TEST_SUITE_P(Rows, SqliteStoreBackendForeignRow, testing::ValuesIn(kForeignRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Something that is not a file in place of the save ---

struct NotAFile {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }

const NotAFile kNotFiles[] = {
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << std::strerror(errno); }},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }},
};

class SqliteStoreBackendNotAFile : public testing::TestWithParam<NotAFile> {};

// A FIFO would block the open or the first read for good, and the game with it.
TEST_P(SqliteStoreBackendNotAFile, InPlaceOfTheFileIsLeftAloneWithoutWaiting) {
    for (const char* suffix : {"", "-wal"}) {
        SCOPED_TRACE(suffix);
        TempDir dir;
        GetParam().make(dir.store() + suffix);
        SqliteStoreBackend backend(dir.store());
        StoreReport report;
        EXPECT_TRUE(backend.loadAll(report).empty());
        EXPECT_EQ(report.unsaved, "the save file is not a regular file");
        EXPECT_FALSE(fs::is_regular_file(dir.store() + suffix));
        EXPECT_TRUE(damagedFiles(dir.path()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteStoreBackendNotAFile, testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gk
