// What the settings store costs a frame, on one file of 100 keys in a fresh folder under $TMPDIR
// (point TMPDIR at the storage you care about):
//   GetTextFromMemory    SettingsStore::getText of one key: the map look-up every read in the game
//                        pays.
//   SqlitePointQuery     the same key read from the same file with a prepared SELECT by key, value
//                        copied out: what each read would cost if reads went to the file.
//   SetTextUnchanged     SettingsStore::setText of the value the key already holds: must stay a map
//                        look-up and leave nothing to flush.
//   FlushOneChangedKey   one key changed and flushed: one transaction (BEGIN IMMEDIATE, upsert,
//                        COMMIT) on the WAL file with synchronous=NORMAL, WAL checkpoints included
//                        as they fall.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace gk {
namespace {

namespace fs = std::filesystem;

const std::string kKey = "progress.checkpoint";
const std::string kValue = "garage";
constexpr int kKeys = 100;

// One save folder for the whole run, removed at exit.
class BenchStore {
public:
    static BenchStore& get() {
        static BenchStore instance;
        return instance;
    }

    SettingsStore& store() { return *store_; }
    const std::string& file() const { return file_; }
    int errors = 0; // faults the store reported

private:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "gorrak-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        // Without a file the memory figures still stand; the file ones skip on `errors`.
        file_ = dir_ + "/" + kSettingsFileName;
        store_ = std::make_unique<SettingsStore>(openSqliteStore(dir_), [this](const StoreNews&) { ++errors; });
        for (int i = 0; i < kKeys; ++i) store_->setInt("progress.flag." + std::to_string(i), i);
        store_->setText(kKey, kValue);
        store_->flush();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    std::string dir_;
    std::string file_;
    std::unique_ptr<SettingsStore> store_;
};

void GetTextFromMemory(benchmark::State& state) {
    SettingsStore& store = BenchStore::get().store();
    if (store.getText(kKey) != kValue) return state.SkipWithError("key missing from the store");
    for (auto _ : state) {
        const std::string& value = store.getText(kKey);
        benchmark::DoNotOptimize(value.data());
    }
}
BENCHMARK(GetTextFromMemory);

// A second connection on the store's file, with the query prepared once.
struct PointQuery {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    explicit PointQuery(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v3(db, "SELECT kind, value FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &select, nullptr);
    }
    ~PointQuery() {
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    // The value is copied out: SQLite's pointer dies with the reset.
    bool read(const std::string& key, std::string& out) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        bool found = sqlite3_step(select) == SQLITE_ROW;
        if (found)
            out.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        sqlite3_reset(select);
        return found;
    }
};

void SqlitePointQuery(benchmark::State& state) {
    if (BenchStore::get().errors) return state.SkipWithError("the store file could not be opened");
    PointQuery query(BenchStore::get().file());
    std::string value;
    if (!query.select || !query.read(kKey, value) || value != kValue)
        return state.SkipWithError("point query did not find the key");
    for (auto _ : state) {
        query.read(kKey, value);
        benchmark::DoNotOptimize(value.data());
    }
}
BENCHMARK(SqlitePointQuery);

void SetTextUnchanged(benchmark::State& state) {
    SettingsStore& store = BenchStore::get().store();
    for (auto _ : state) store.setText(kKey, kValue);
    if (store.dirty()) state.SkipWithError("an unchanged value left something to flush");
}
BENCHMARK(SetTextUnchanged);

void FlushOneChangedKey(benchmark::State& state) {
    BenchStore& bench = BenchStore::get();
    SettingsStore& store = bench.store();
    long long frame = 0;
    for (auto _ : state) {
        store.setInt("progress.frames", ++frame);
        store.flush();
    }
    if (bench.errors || store.dirty()) state.SkipWithError("a flush failed");
}
BENCHMARK(FlushOneChangedKey);

} // namespace
} // namespace gk

BENCHMARK_MAIN();
