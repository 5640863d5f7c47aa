#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "platform/store_sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <array>

namespace gk {

namespace files = sqlite_files;

namespace {

// Marks the file as ours, so a database of some other program is never read as settings.
constexpr int kApplicationId = 0x476B5331;
// Bumped whenever the table changes; a file of another version is set aside, not guessed at.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kKindText = "text";
constexpr const char* kKindInteger = "integer";

constexpr const char* kCreateTable =
    "CREATE TABLE settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL, "
    "value NOT NULL"
    ") WITHOUT ROWID";

// What `PRAGMA table_info(settings)` reports for kCreateTable.
struct Column {
    const char* name;  // column name
    const char* type;  // declared type, "" for none
    int notNull;       // 1 when declared NOT NULL
    int primaryKey;    // position in the primary key, 0 when not part of it
};
constexpr std::array<Column, 3> kColumns{{
    {"key", "TEXT", 1, 1},
    {"kind", "TEXT", 1, 0},
    {"value", "", 1, 0},
}};

// How a step of opening went.
enum class Outcome { Ok, Damaged, Failed };

struct Result {
    Outcome outcome = Outcome::Ok;
    std::string what;  // why, when not Ok
};

Result ok() { return {}; }

// Faults that say nothing about the file itself: another process holds it, or the device is out
// of memory or space. Anything else met while checking means the file cannot be trusted.
bool isPassing(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

Result fault(sqlite3* db, int code) {
    Outcome outcome = isPassing(code) ? Outcome::Failed : Outcome::Damaged;
    std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {outcome, what};
}

Result damaged(std::string what) { return {Outcome::Damaged, std::move(what)}; }

// Finalizes on scope exit, for statements used once.
struct OneShot {
    sqlite3_stmt* stmt = nullptr;
    ~OneShot() { sqlite3_finalize(stmt); }
};

// Resets a kept statement on scope exit so it never holds a read lock or stale bindings.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

std::string columnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Keys and kinds of a damaged file can hold anything; keep what reaches the log short and plain.
std::string printable(const std::string& text, size_t max = 40) {
    std::string out;
    for (char c : text.substr(0, max)) out += (c >= 0x20 && c < 0x7f) ? c : ' ';
    if (text.size() > max) out += "...";
    return out;
}

// Runs a statement that returns at most one integer.
Result queryInt(sqlite3* db, const char* sql, long long& value) {
    OneShot q;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fault(db, rc);
    value = rc == SQLITE_ROW ? sqlite3_column_int64(q.stmt, 0) : 0;
    return ok();
}

Result exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? ok() : fault(db, rc);
}

Result quickCheck(sqlite3* db) {
    OneShot q;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_ROW) return fault(db, rc);
    std::string verdict = columnText(q.stmt, 0);
    if (verdict == "ok") return ok();
    // The first line only names the schema ("*** in database main ***"); the finding follows it.
    size_t newline = verdict.find('\n');
    if (verdict.starts_with("***") && newline != std::string::npos) verdict.erase(0, newline + 1);
    return damaged("integrity check failed: " + printable(verdict, 120));
}

bool columnMatches(sqlite3_stmt* stmt, const Column& want) {
    return columnText(stmt, 1) == want.name && columnText(stmt, 2) == want.type &&
           sqlite3_column_int(stmt, 3) == want.notNull && sqlite3_column_int(stmt, 5) == want.primaryKey;
}

Result checkColumns(sqlite3* db) {
    OneShot q;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    size_t seen = 0;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
        if (seen >= kColumns.size() || !columnMatches(q.stmt, kColumns[seen]))
            return damaged("table settings has an unexpected layout");
        ++seen;
    }
    if (rc != SQLITE_DONE) return fault(db, rc);
    if (seen != kColumns.size()) return damaged("table settings is missing or incomplete");
    return ok();
}

// Decides whether the file is a new empty database (`fresh`) or a settings file of this version.
Result checkSchema(sqlite3* db, bool& fresh) {
    long long objects = 0, appId = 0, version = 0;
    for (auto [sql, out] : {std::pair{"SELECT count(*) FROM sqlite_master", &objects},
                            std::pair{"PRAGMA application_id", &appId},
                            std::pair{"PRAGMA user_version", &version}}) {
        Result r = queryInt(db, sql, *out);
        if (r.outcome != Outcome::Ok) return r;
    }
    fresh = objects == 0 && appId == 0 && version == 0;
    if (fresh) return ok();
    if (appId != kApplicationId) return damaged("not a settings file of this game");
    if (version != kSchemaVersion)
        return damaged("settings schema version " + std::to_string(version) + ", this build reads " +
                       std::to_string(kSchemaVersion));
    return checkColumns(db);
}

Result createSchema(sqlite3* db) {
    Result r = exec(db, "BEGIN IMMEDIATE");
    if (r.outcome != Outcome::Ok) return r;
    std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                        "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
    for (const char* sql : {kCreateTable, stamp.c_str(), "COMMIT"}) {
        r = exec(db, sql);
        if (r.outcome == Outcome::Ok) continue;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return r;
    }
    return ok();
}

// WAL keeps every committed batch through a killed process even with synchronous=NORMAL; should
// the file system refuse WAL, FULL gives the same guarantee with the rollback journal.
Result useWal(sqlite3* db) {
    OneShot q;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_ROW) return fault(db, rc);
    bool wal = sqlite3_stricmp(columnText(q.stmt, 0).c_str(), "wal") == 0;
    return exec(db, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
}

Result openHandle(const std::string& path, sqlite3*& db) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the journal into it: a file set
    // aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return {Outcome::Failed, "the file is read-only"};
    return ok();
}

// Brings an open handle to a checked settings file in WAL mode.
Result prepareFile(sqlite3* db) {
    Result r = quickCheck(db);
    bool fresh = false;
    if (r.outcome == Outcome::Ok) r = checkSchema(db, fresh);
    if (r.outcome == Outcome::Ok) r = useWal(db);
    if (r.outcome == Outcome::Ok && fresh) r = createSchema(db);
    return r;
}

} // namespace

// The connection and its statements, prepared once and kept for the life of the backend.
struct SqliteStoreBackend::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    bool keepJournal = true;   // close without folding the WAL into the file (unchecked or damaged)
    bool madePrivate = false;  // the -wal and -shm of the first write have had their mode set

    ~Db() {
        for (sqlite3_stmt* stmt : {begin, commit, rollback, upsert, clear, selectAll}) sqlite3_finalize(stmt);
        if (handle) sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keepJournal ? 1 : 0, nullptr);
        sqlite3_close(handle);
    }

    // Opens, checks and readies the file; on failure the handle stays for the destructor to close.
    Result open(const std::string& path) {
        Result r = openHandle(path, handle);
        if (r.outcome == Outcome::Ok) r = prepareFile(handle);
        if (r.outcome == Outcome::Ok) r = prepareStatements();
        return r;
    }

    Result prepareStatements() {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {&clear, "DELETE FROM settings"},
            {&selectAll, "SELECT key, kind, value FROM settings"},
        };
        for (auto [stmt, sql] : all) {
            int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) return fault(handle, rc);
        }
        return ok();
    }

    // Steps a statement that returns no rows.
    bool run(sqlite3_stmt* stmt) {
        ResetOnExit reset{stmt};
        return sqlite3_step(stmt) == SQLITE_DONE;
    }

    std::string lastError() const { return sqlite3_errmsg(handle); }

    void rollbackIfOpen() {
        if (!sqlite3_get_autocommit(handle)) run(rollback);
    }
};

namespace {

bool bindValue(sqlite3_stmt* upsert, const std::string& key, const StoredValue& value) {
    const char* kind = value.isInt ? kKindInteger : kKindText;
    int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, kind, -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) return false;
    if (value.isInt) return sqlite3_bind_int64(upsert, 3, value.integer) == SQLITE_OK;
    return sqlite3_bind_text64(upsert, 3, value.text.data(), value.text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

// Reads one row into `out`; returns what is wrong with the row, or "" when it is sound.
std::string readRow(sqlite3_stmt* row, StoreMap& out) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a row has a key that is not text";
    std::string key = columnText(row, 0);
    std::string kind = columnText(row, 1);
    int type = sqlite3_column_type(row, 2);
    if (kind == kKindText && type == SQLITE_TEXT) {
        out[key] = StoredValue{false, columnText(row, 2), 0};
        return {};
    }
    if (kind == kKindInteger && type == SQLITE_INTEGER) {
        out[key] = StoredValue{true, {}, sqlite3_column_int64(row, 2)};
        return {};
    }
    if (kind != kKindText && kind != kKindInteger)
        return "key '" + printable(key) + "' has unknown kind '" + printable(kind) + "'";
    return "key '" + printable(key) + "' of kind " + kind + " holds a value of another type";
}

void addNote(std::string& notes, const std::string& note) {
    if (note.empty()) return;
    notes += (notes.empty() ? "" : "; ") + note;
}

Result readRows(sqlite3* db, sqlite3_stmt* select, StoreMap& out) {
    ResetOnExit reset{select};
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string wrong = readRow(select, out);
        if (!wrong.empty()) return damaged(wrong);
    }
    return rc == SQLITE_DONE ? ok() : fault(db, rc);
}

} // namespace

SqliteStoreBackend::SqliteStoreBackend(std::string path) : path_(std::move(path)) {}

SqliteStoreBackend::~SqliteStoreBackend() = default;

bool SqliteStoreBackend::isOpen() const { return db_ != nullptr; }

StoreMap SqliteStoreBackend::loadAll(std::string& error) {
    StoreMap values;
    if (!db_ && !open(error, true)) return values;
    if (readAll(values, error)) return values;
    return {};
}

bool SqliteStoreBackend::readAll(StoreMap& out, std::string& error) {
    Result r = readRows(db_->handle, db_->selectAll, out);
    if (r.outcome == Outcome::Ok) return true;
    if (r.outcome == Outcome::Damaged) setAside(r.what, error);
    else error = "settings store " + path_ + ": could not read (" + r.what + ")";
    return false;
}

// Opens the file, moving it aside when damaged and `mayMoveAside`. False leaves the backend closed
// with `error` set; a note on a good open (stray journals, modes) also goes to `error`.
bool SqliteStoreBackend::open(std::string& error, bool mayMoveAside) {
    std::string note;
    if (!files::exists(path_) && !createFile(note, error)) return false;
    // Set before opening too: SQLite would quietly open a write-protected file read-only.
    std::string modeError;
    if (!files::makePrivate(path_, modeError)) addNote(note, modeError);
    auto db = std::make_unique<Db>();
    Result r = db->open(path_);
    if (r.outcome == Outcome::Ok) {
        adopt(std::move(db), note, error);
        return true;
    }
    db.reset();
    if (r.outcome == Outcome::Damaged && mayMoveAside) {
        setAside(r.what, error);
        return db_ != nullptr;
    }
    error = "settings store " + path_ + ": could not open (" + r.what + "); settings will not be saved";
    return false;
}

// A new file, after moving aside journals that lost their file: SQLite would replay them into it.
bool SqliteStoreBackend::createFile(std::string& note, std::string& error) {
    std::string stray = files::moveOrphanCompanions(path_, note);
    if (!stray.empty()) note = "journal files without their settings file were moved to " + stray + "-*";
    if (files::createPrivateFile(path_, error)) return true;
    error = "settings store: " + error;
    return false;
}

void SqliteStoreBackend::adopt(std::unique_ptr<Db> db, std::string& note, std::string& error) {
    db->keepJournal = false;
    db_ = std::move(db);
    // Opening in WAL mode may have created the -wal and -shm files.
    std::string modeError;
    if (!files::makePrivate(path_, modeError)) addNote(note, modeError);
    if (!note.empty()) error = "settings store " + path_ + ": " + note;
}

// Moves a damaged file away and starts a fresh one in its place; `error` tells the whole story.
void SqliteStoreBackend::setAside(const std::string& fault, std::string& error) {
    if (db_) db_->keepJournal = true;
    db_.reset();
    std::string moveError;
    std::string movedTo = files::moveAside(path_, moveError);
    std::string story = "settings store " + path_ + " was damaged (" + fault + ")";
    if (movedTo.empty() || !moveError.empty()) {
        if (!movedTo.empty()) story += "; moved it to " + movedTo;
        error = story + "; " + moveError + "; settings will not be saved";
        return;
    }
    story += "; moved it to " + movedTo + "; starting with empty settings";
    std::string freshError;
    // Only once: a fresh file that fails too points at the folder, and moving again would not help.
    if (!open(freshError, false)) story += "; " + freshError;
    error = story;
}

bool SqliteStoreBackend::write(const std::vector<std::pair<std::string, StoredValue>>& changed,
                               std::string& error) {
    if (changed.empty()) return true;
    if (!db_) {
        error = "settings store " + path_ + " is not open; " + std::to_string(changed.size()) +
                " changed settings not saved";
        return false;
    }
    auto fail = [&](const std::string& during) {
        error = "settings store " + path_ + ": " + std::to_string(changed.size()) +
                " changed settings not saved (" + during + ": " + db_->lastError() + ")";
        db_->rollbackIfOpen();
        return false;
    };
    if (!db_->run(db_->begin)) return fail("begin");
    for (const auto& [key, value] : changed) {
        if (!bindValue(db_->upsert, key, value)) return fail("binding '" + printable(key) + "'");
        if (!db_->run(db_->upsert)) return fail("writing '" + printable(key) + "'");
    }
    if (!db_->run(db_->commit)) return fail("commit");
    // The first commit may have created the journal files.
    std::string modeError;
    if (!db_->madePrivate) db_->madePrivate = files::makePrivate(path_, modeError);
    return true;
}

bool SqliteStoreBackend::eraseAll(std::string& error) {
    if (!db_) {
        error = "settings store " + path_ + " is not open; nothing erased";
        return false;
    }
    auto fail = [&](const char* during) {
        error = "settings store " + path_ + ": erase all failed (" + during + ": " + db_->lastError() + ")";
        db_->rollbackIfOpen();
        return false;
    };
    if (!db_->run(db_->begin)) return fail("begin");
    if (!db_->run(db_->clear)) return fail("delete");
    if (!db_->run(db_->commit)) return fail("commit");
    return true;
}

std::unique_ptr<SqliteStoreBackend> openSqliteStore(const std::string& saveDir, std::string& error) {
    if (!sqlite_files::makeFolders(saveDir, error)) {
        error = "settings store: " + error;
        return nullptr;
    }
    std::string dir = saveDir.back() == '/' ? saveDir : saveDir + "/";
    return std::make_unique<SqliteStoreBackend>(dir + kSettingsFileName);
}

} // namespace gk
