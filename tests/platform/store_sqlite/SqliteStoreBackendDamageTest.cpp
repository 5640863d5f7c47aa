/*
 * Checks that a settings file the backend can't use is moved aside byte for byte, that the report
 * says why, and that an empty store takes its place. Each row of kDamageCases makes one kind of
 * bad file, and the parameterised test opens it through SettingsStore as the game would. The later
 * tests use the backend directly for damage that involves the journal or happens twice. The tests
 * read the files' bytes before the backend opens them, as there is nothing to compare with
 * afterwards.
 */
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace gk {
namespace {

using namespace store_test;

// A healthy store with a few keys, closed so the file holds everything.
void writeHealthyStore(const std::string& path, int keys = 3) {
    // A local, so the database is closed on return and the caller may edit the file's bytes.
    SqliteStoreBackend backend(path);
    StoreReport report;
    backend.loadAll(report);
    std::vector<std::pair<std::string, StoredValue>> batch;
    for (int i = 0; i < keys; ++i)
        batch.emplace_back("key." + std::to_string(i), StoredValue{false, std::string(100, 'v'), 0});
    ASSERT_TRUE(backend.write(batch, report)) << report.log;
}

std::string randomBytes(size_t count) {
    // The fixed seed gives the same bytes on each run, so a damage case can't pass one time and
    // fail the next.
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Keeps the file's length as long as the new bytes end inside it; beyond that the file would grow.
// An offset past the end throws.
void overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::string all = readBytes(path);
    all.replace(offset, bytes.size(), bytes);
    writeBytes(path, all);
}

struct DamageCase {
    const char* name;
    void (*make)(const std::string& path);
    const char* reported; // part of the error that says what was wrong
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of DamageCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const std::string& p) { writeBytes(p, randomBytes(8192)); }, "not a database"},
    {"TruncatedFile",
     [](const std::string& p) {
         // 200 values of 100 characters fill about 20,000 bytes and so several pages. Half the
         // file keeps a valid header but lacks pages it refers to, which SQLite calls malformed.
         writeHealthyStore(p, 200);
         std::string bytes = readBytes(p);
         writeBytes(p, bytes.substr(0, bytes.size() / 2));
     },
     "malformed"},
    {"ScrambledHeader",
     [](const std::string& p) {
         writeHealthyStore(p);
         // The first 16 bytes of a SQLite file are its format's signature. Without it SQLite won't
         // take the file for a database, though the rest is intact.
         overwrite(p, 0, randomBytes(16));
     },
     "not a database"},
    {"ScrambledTablePage",
     [](const std::string& p) {
         writeHealthyStore(p);
         // Starts at byte 4104, past the 8-byte header of the second page. The file still opens,
         // and it takes the integrity check to notice the damage.
         overwrite(p, 4096 + 8, randomBytes(512)); // page 2 holds the settings table
     },
     "integrity check failed"},
    {"ForeignDatabase",
     [](const std::string& p) {
         // Nothing in this file is corrupt. It is refused because its contents belong to something
         // else.
         RawDb raw(p);
         raw.exec("CREATE TABLE people(name TEXT); INSERT INTO people VALUES('Ana')");
     },
     "not a settings file"},
    {"SettingsTableOfAnotherLayout",
     [](const std::string& p) {
         writeHealthyStore(p); // keeps the store's own application id and version
         RawDb(p).exec("DROP TABLE settings; CREATE TABLE settings(key TEXT PRIMARY KEY, value)");
     },
     "unexpected layout"},
};

class SqliteStoreBackendDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(SqliteStoreBackendDamage, MovesTheFileAsideAndStartsEmpty) {
    TempDir dir;
    GetParam().make(dir.store());
    // With a journal beside it, the bytes read below would be only part of the store's contents.
    ASSERT_FALSE(fs::exists(dir.store() + "-wal")) << "the damaged file should be complete on its own";
    const std::string original = readBytes(dir.store());

    std::vector<StoreNews> news;
    {
        // The inner scope closes the store before the files are looked at and opened again below.
        SettingsStore store(std::make_unique<SqliteStoreBackend>(dir.store()),
                            [&](const StoreNews& n) { news.push_back(n); });
        EXPECT_TRUE(store.values().empty());
        store.setInt("after", 1);
        store.flush();
    }

    auto moved = damagedFiles(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::regex_match(moved[0], std::regex(R"(settings\.db\.damaged-\d{8}T\d{6}Z)"))) << moved[0];
    EXPECT_TRUE(holdsBytes(dir.file(moved[0]), original));
    // One damaged file gives one message, which has to carry both the reason and the new path.
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].kind, StoreNews::SetAside);
    EXPECT_NE(news[0].log.find(GetParam().reported), std::string::npos) << news[0].log;
    EXPECT_NE(news[0].log.find(dir.file(moved[0])), std::string::npos) << news[0].log;

    // The fresh file is a sound store: it keeps what was written after the damage and opens clean.
    SqliteStoreBackend again(dir.store());
    StoreReport report;
    EXPECT_EQ(again.loadAll(report), (StoreMap{{"after", StoredValue{true, {}, 1}}}));
    EXPECT_EQ(report.log, "");
}

// The generator's result becomes part of the test's name, so each case name must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBackendDamage, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStoreBackend, MovesTheJournalAsideWithADamagedFile) {
    TempDir dir;
    writeHealthyStore(dir.store());
    {
        // The bad table lives only in the journal, as after a crash before any checkpoint.
        RawDb raw(dir.store(), true);
        raw.exec("DROP TABLE settings; CREATE TABLE settings(key TEXT PRIMARY KEY, value)");
    }
    // Closing the last connection normally folds the journal into the database and deletes it.
    // This makes sure it is still there, since otherwise the test would show nothing about
    // journals.
    ASSERT_TRUE(fs::exists(dir.store() + "-wal"));
    const std::string originalDb = readBytes(dir.store());
    const std::string originalWal = readBytes(dir.store() + "-wal");

    StoreReport report;
    SqliteStoreBackend backend(dir.store());
    EXPECT_TRUE(backend.loadAll(report).empty());
    EXPECT_TRUE(report.setAside);
    EXPECT_NE(report.log.find("unexpected layout"), std::string::npos) << report.log;

    auto moved = damagedFiles(dir.path());
    ASSERT_EQ(moved.size(), 1u);
    const std::string base = dir.file(moved[0]);
    EXPECT_TRUE(holdsBytes(base, originalDb));
    // SQLite looks for a journal under the database's name plus -wal, so the pair must be renamed
    // alike or the changes in the journal would be lost to the copy.
    EXPECT_TRUE(holdsBytes(base + "-wal", originalWal));
    // Opened under its new name, the copy still shows the table that was wrong.
    EXPECT_EQ(RawDb(base).text("SELECT count(*) FROM pragma_table_info('settings')"), "2");
}

TEST(SqliteStoreBackend, KeepsEveryDamagedFile) {
    TempDir dir;
    // The time in the new name counts whole seconds, and both rounds can fall within the same one.
    // The backend must then find another name and not overwrite the first file.
    for (const char* junk : {"first junk that is no database at all", "second junk, also no database"}) {
        writeBytes(dir.store(), junk);
        StoreReport report;
        SqliteStoreBackend(dir.store()).loadAll(report);
        EXPECT_NE(report.log.find("damaged"), std::string::npos) << report.log;
    }
    std::vector<std::string> contents;
    for (const auto& name : damagedFiles(dir.path())) contents.push_back(readBytes(dir.file(name)));
    // The order of the names doesn't matter here, only that both contents survived.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents,
              (std::vector<std::string>{"first junk that is no database at all", "second junk, also no database"}));
}

TEST(SqliteStoreBackend, MovesAsideAJournalWhoseFileIsGone) {
    TempDir dir;
    writeHealthyStore(dir.store());
    {
        RawDb raw(dir.store(), true);
        raw.exec("INSERT INTO settings VALUES('chapter', 'integer', 7)");
    }
    const std::string wal = readBytes(dir.store() + "-wal");
    // Only the main file goes; its -wal and -shm stay behind. Taken up by the new database, they
    // could bring back old contents, so the load below must come out empty.
    fs::remove(dir.store());

    StoreReport report;
    SqliteStoreBackend backend(dir.store());
    EXPECT_TRUE(backend.loadAll(report).empty());
    EXPECT_NE(report.log.find("without their settings file"), std::string::npos) << report.log;
    EXPECT_TRUE(backend.isOpen());
    auto stray = filesStartingWith(dir.path(), "settings.db.stray-");
    ASSERT_EQ(stray.size(), 2u); // -shm, -wal
    ASSERT_TRUE(stray[1].ends_with("-wal")) << stray[1];
    // Only the journal is compared, as it holds the data. The -shm file is an index that SQLite
    // can rebuild from it.
    EXPECT_TRUE(holdsBytes(dir.file(stray[1]), wal));
}

} // namespace
} // namespace gk
