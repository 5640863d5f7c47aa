#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "platform/store_sqlite/SqliteFiles.h"
#include "platform/store_sqlite/SqliteFolderVfs.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace gk {

namespace files = sqlite_files;

namespace {

// The store folds its journal into the file itself once the journal holds this many pages (as
// SQLite would on its own), so that the journal's owner record can say when it happens.
constexpr int kCheckpointFrames = 1000;

// Marks the file as ours, so a database of some other program is never read as settings.
constexpr int kApplicationId = 0x476B5331;
// Bumped whenever the table changes. A file of a later version belongs to a newer game, which the
// player may go back to: it is read where its table is the one known here and never written.
constexpr int kSchemaVersion = 1;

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
    const char* name; // column name
    const char* type; // declared type, "" for none
    int notNull;      // 1 when declared NOT NULL
    int primaryKey;   // position in the primary key, 0 when not part of it
};
constexpr std::array<Column, 3> kColumns{{
    {"key", "TEXT", 1, 1},
    {"kind", "TEXT", 1, 0},
    {"value", "", 1, 0},
}};

// How a step of opening went.
enum class Outcome {
    Ok,
    Damaged, // the file is not a settings file of ours: move it aside
    Failed,  // the file could not be used now: leave it exactly as it is
    Newer,   // a settings file of a later version: leave it exactly as it is for good
};

struct Result {
    Outcome outcome = Outcome::Ok;
    std::string what;   // why, when not Ok, for the log
    std::string reason; // Failed: why, in a player's words
};

Result ok() { return {}; }

// Only SQLite's own verdict on the bytes makes a file damaged. A full disk, a read-only file, a
// missing permission, a lock or an I/O error says nothing about the file, which stays as it is.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// What stops the game from saving, in words a player can act on.
std::string playerReason(int code, int systemErrno) {
    switch (code & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "the save file is in use by another program";
        case SQLITE_NOMEM: return "the device is out of memory";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "the save file is damaged";
        default: break;
    }
    switch (systemErrno) {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "no permission to write the save file";
        default: break;
    }
    switch (code & 0xff) {
        case SQLITE_READONLY: return "the save file is read-only";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "no permission to write the save file";
        case SQLITE_CANTOPEN: return "the save file cannot be opened";
        case SQLITE_IOERR: return "the disk reported an error";
        default: return sqlite3_errstr(code);
    }
}

// SQLite's message, with the system's when a system call is behind it ("unable to open database
// file: Permission denied").
std::string describe(sqlite3* db, int code) {
    std::string what = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int sys = db ? sqlite3_system_errno(db) : 0;
    if (sys != 0 && !isDamage(code)) what += std::string(": ") + std::strerror(sys);
    return what;
}

Result fault(sqlite3* db, int code) {
    if (isDamage(code)) return {Outcome::Damaged, describe(db, code), {}};
    return {Outcome::Failed, describe(db, code), playerReason(code, db ? sqlite3_system_errno(db) : 0)};
}

Result damaged(std::string what) { return {Outcome::Damaged, std::move(what)}; }

void addNote(std::string& notes, const std::string& note) {
    if (note.empty()) return;
    notes += (notes.empty() ? "" : "; ") + note;
}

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

// Runs a pragma that answers with a row of text (quick_check, journal_mode) and reads its first.
Result pragmaText(sqlite3* db, const char* sql, std::string& value) {
    OneShot q;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    rc = sqlite3_step(q.stmt);
    if (rc != SQLITE_ROW) return fault(db, rc);
    value = columnText(q.stmt, 0);
    return ok();
}

Result quickCheck(sqlite3* db) {
    std::string verdict;
    if (Result r = pragmaText(db, "PRAGMA quick_check", verdict); r.outcome != Outcome::Ok) return r;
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
                            std::pair{"PRAGMA application_id", &appId}, std::pair{"PRAGMA user_version", &version}}) {
        Result r = queryInt(db, sql, *out);
        if (r.outcome != Outcome::Ok) return r;
    }
    fresh = objects == 0 && appId == 0 && version == 0;
    if (fresh) return ok();
    if (appId != kApplicationId) return damaged("not a settings file of this game");
    if (version > kSchemaVersion)
        return {Outcome::Newer,
                "settings schema version " + std::to_string(version) + " of a newer game; this build reads " +
                    std::to_string(kSchemaVersion),
                "the save needs a newer version of the game"};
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
    std::string mode;
    if (Result r = pragmaText(db, "PRAGMA journal_mode = WAL", mode); r.outcome != Outcome::Ok) return r;
    bool wal = sqlite3_stricmp(mode.c_str(), "wal") == 0;
    return exec(db, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
}

// The record of the file the journals beside `file` were written for.
std::string ownerOf(const std::string& file) { return file + ".owner"; }

// Opens `path` without following a symbolic link, through the options' VFS.
Result openHandle(const std::string& path, const SqliteStoreOptions& options, int flags, sqlite3*& db) {
    const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, vfs);
    if (db) sqlite3_extended_result_codes(db, 1);
    if (rc != SQLITE_OK) return fault(db, rc);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the journal into it: a file set
    // aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(db, "main") == 1)
        return {Outcome::Failed, "the file can only be opened read-only", "the save file is read-only"};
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
    bool keepJournal = true;  // close without folding the WAL into the file (unchecked or damaged)
    bool madePrivate = false; // the -wal and -shm of the first write have had their mode set
    std::string file;         // the file, as the store reaches it
    int journalFrames = 0;    // pages in the journal after the last commit

    ~Db() {
        for (sqlite3_stmt* stmt : {begin, commit, rollback, upsert, clear, selectAll}) sqlite3_finalize(stmt);
        // Closing folds the journal into the file: the owner record says so while it lasts, or
        // the journal stays as it is.
        std::string ignored;
        if (handle && !keepJournal && !files::writeOwner(ownerOf(file), files::identify(file), true, ignored))
            keepJournal = true;
        if (handle) sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keepJournal ? 1 : 0, nullptr);
        sqlite3_close(handle);
    }

    // Opens, checks and readies the file; on failure the handle stays for the destructor to close.
    Result open(const std::string& path, const SqliteStoreOptions& options) {
        file = path;
        Result r = openHandle(path, options, SQLITE_OPEN_READWRITE, handle);
        // In place of SQLite's own folding of the journal in passing, which the record could not tell.
        if (handle) sqlite3_wal_hook(handle, countFrames, &journalFrames);
        if (r.outcome == Outcome::Ok) r = prepareFile(handle);
        if (r.outcome == Outcome::Ok) r = prepareStatements();
        return r;
    }

    Result prepareStatements() {
        const std::pair<sqlite3_stmt**, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert,
             "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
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

    // Steps a statement that returns no rows; on failure `code` keeps SQLite's result.
    bool run(sqlite3_stmt* stmt) {
        ResetOnExit reset{stmt};
        errno = 0;
        code = sqlite3_step(stmt);
        // SQLite keeps the system's word only for some failures; the last failing call's errno
        // tells a full or read-only disk from a broken one for the rest.
        systemErrno = code == SQLITE_DONE ? 0 : sqlite3_system_errno(handle) ? sqlite3_system_errno(handle) : errno;
        return code == SQLITE_DONE;
    }

    int code = SQLITE_OK; // result of the last `run`
    int systemErrno = 0;  // errno behind the last failed `run`, 0 when unknown

    void rollbackIfOpen() {
        if (!sqlite3_get_autocommit(handle)) run(rollback);
    }

    static int countFrames(void* frames, sqlite3*, const char*, int count) {
        *static_cast<int*>(frames) = count;
        return SQLITE_OK;
    }
};

namespace {

// Returns SQLite's result: SQLITE_OK when all three values are bound.
int bindValue(sqlite3_stmt* upsert, const std::string& key, const StoredValue& value) {
    const char* kind = value.isInt ? kKindInteger : kKindText;
    int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, kind, -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) return rc;
    if (value.isInt) return sqlite3_bind_int64(upsert, 3, value.integer);
    return sqlite3_bind_text64(upsert, 3, value.text.data(), value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Reads one row into `out`; returns what is wrong with the row, or "" when it is sound. A row that
// is wrong is left out, so its key reads as never written, and stays in the file until the game
// writes that key.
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

// Reads every row; `skipped` tells of the rows that could not be read.
Result readRows(sqlite3* db, sqlite3_stmt* select, StoreMap& out, std::string& skipped) {
    ResetOnExit reset{select};
    int rc;
    int wrongRows = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string wrong = readRow(select, out);
        if (wrong.empty()) continue;
        // A file full of them would fill the log; the count says how many there were.
        if (++wrongRows <= 5) addNote(skipped, wrong);
    }
    if (wrongRows > 5) addNote(skipped, std::to_string(wrongRows - 5) + " more such rows");
    if (wrongRows > 0) skipped += "; read as never written";
    return rc == SQLITE_DONE ? ok() : fault(db, rc);
}

// Reads a settings file through a connection opened only for reading.
Result readSettings(sqlite3* db, StoreMap& out, std::string& skipped) {
    bool fresh = false;
    Result r = checkSchema(db, fresh);
    // A newer game's file is read only where its table is the one known here.
    if (r.outcome == Outcome::Newer) r = checkColumns(db);
    if (r.outcome != Outcome::Ok || fresh) return r;
    OneShot select;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &select.stmt, nullptr);
    if (rc != SQLITE_OK) return fault(db, rc);
    return readRows(db, select.stmt, out, skipped);
}

// Reads the settings through a connection of its own that only reads.
Result readOnly(const std::string& name, const SqliteStoreOptions& options, int flags, StoreMap& out,
                std::string& skipped) {
    sqlite3* handle = nullptr;
    Result r = openHandle(name, options, flags, handle);
    if (r.outcome == Outcome::Ok) r = readSettings(handle, out, skipped);
    sqlite3_close(handle);
    return r;
}

// A path as the path of a file: URI, where '%', '?' and '#' would mean something else.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%') out += "%25";
        else if (c == '?') out += "%3f";
        else if (c == '#') out += "%23";
        else out += c;
    }
    return out;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withSlash(const std::string& folder) { return folder.ends_with('/') ? folder : folder + "/"; }

} // namespace

SqliteStoreBackend::SqliteStoreBackend(std::string path, SqliteStoreOptions options)
    : path_(std::move(path)), ownName_(nameOf(path_)), options_(std::move(options)) {
    // Over the VFS asked for, so a test's faulty VFS still sits under the names of the folder.
    if (std::string vfs = folderVfs(options_.vfs); !vfs.empty()) options_.vfs = vfs;
}

SqliteStoreBackend::~SqliteStoreBackend() {
    if (!db_ || stillOurs()) return;
    // Closing would fold this game's journal into a file another program put in its place.
    db_->keepJournal = true;
    db_.reset();
    std::string story;
    forgetJournals(story);
}

bool SqliteStoreBackend::isOpen() const { return db_ != nullptr; }

StoreMap SqliteStoreBackend::loadAll(StoreReport& report) {
    StoreMap values;
    if (!db_) open(report, true);
    if (db_ && readAll(values, report)) return values;
    values.clear();
    // The file stays as it is; the player still gets the progress it holds for this run.
    if (!report.unsaved.empty() && !report.setAside) readWhatCan(values, report);
    return values;
}

bool SqliteStoreBackend::reopen(StoreMap& stored, StoreReport& report) {
    stored.clear();
    if (!db_ && !open(report, true)) return false;
    if (!readAll(stored, report)) return false;
    return report.unsaved.empty();
}

bool SqliteStoreBackend::readAll(StoreMap& out, StoreReport& report) {
    std::string skipped;
    Result r = readRows(db_->handle, db_->selectAll, out, skipped);
    if (!skipped.empty()) addNote(report.log, "settings store " + path_ + ": " + skipped);
    if (r.outcome == Outcome::Ok) return true;
    out.clear();
    if (r.outcome == Outcome::Damaged) {
        setAside(r.what, report);
        return db_ != nullptr;
    }
    // Writing into a file that could not be read would mix two saves; try the whole open later.
    db_->keepJournal = true;
    db_.reset();
    unavailable("could not read (" + r.what + ")", r.reason, report);
    return false;
}

// Reads the rows of a file that cannot be opened for writing, touching nothing. What cannot be
// read this way is only told: the file is dealt with when it can be opened properly.
void SqliteStoreBackend::readWhatCan(StoreMap& out, StoreReport& report) {
    std::string reason;
    if (!folder_.isOpen() || !files::exists(file_) || !foreignAmongFiles(reason).empty()) return;
    std::string skipped;
    // Journals of another file would be read as this one's; the file alone is read then.
    Result r = strayJournals() ? Result{Outcome::Failed, "journals of another file", {}}
                               : readOnly(file_, options_, SQLITE_OPEN_READONLY, out, skipped);
    // A WAL database needs its -shm to be read, which a full disk or a foreign -shm denies. The
    // file alone holds everything up to the last clean exit; what a journal holds beyond it is
    // not lost, only not seen until the file can be opened properly.
    if (r.outcome == Outcome::Failed) {
        out.clear();
        skipped.clear();
        r = readOnly("file:" + uriPath(file_) + "?immutable=1", options_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, out,
                     skipped);
    }
    if (r.outcome == Outcome::Ok) {
        report.log += "; read " + std::to_string(out.size()) + " settings from it for this run";
        if (!skipped.empty()) report.log += " (" + skipped + ")";
        return;
    }
    out.clear();
    report.log += "; could not read it either (" + r.what + ")";
}

// Opens the file, moving it aside when damaged and `mayMoveAside`. False leaves the backend closed
// with `report.unsaved` set; a note on a good open (stray journals, modes) goes to `report.log`.
bool SqliteStoreBackend::open(StoreReport& report, bool mayMoveAside) {
    if (heldElsewhere_) {
        unavailable("another copy of the game holds the save folder", "the game is already running on this save",
                    report);
        report.forGood = true;
        return false;
    }
    if (!folder_.isOpen() && !openFolder(report)) return false;
    if (!refuseForeignFiles(report)) return false;
    std::string note;
    if (!files::exists(file_) && !createFile(note, report)) return false;
    if (!setStrayJournalsAside(note, report)) return false;
    // Set before opening too: SQLite would quietly open a write-protected file read-only.
    std::string modeError;
    if (!files::makePrivate(file_, modeError)) addNote(note, shown(modeError));
    auto db = std::make_unique<Db>();
    Result r = db->open(file_, options_);
    if (r.outcome == Outcome::Ok) {
        adopt(std::move(db), note, report);
        return true;
    }
    db.reset();
    if (r.outcome == Outcome::Damaged && mayMoveAside) {
        setAside(r.what, report);
        return db_ != nullptr;
    }
    if (r.outcome == Outcome::Damaged) r.reason = "the save file is damaged";
    unavailable("could not open (" + r.what + ")", r.reason, report);
    if (r.outcome == Outcome::Newer) report.forGood = true;
    return false;
}

// The folder is made, opened and locked once; the file's name then goes through the open folder.
bool SqliteStoreBackend::openFolder(StoreReport& report) {
    std::string dir = folderOf(path_);
    std::string error;
    if (!files::makeFolders(dir, error) || !folder_.open(dir, error)) {
        int err = errno;
        unavailable(error, files::reasonFor(err, "the save folder cannot be made"), report);
        return false;
    }
    file_ = folder_.file(nameOf(path_));
    switch (folder_.lock()) {
        case files::Folder::Lock::Taken: return true;
        case files::Folder::Lock::Unsupported:
            addNote(report.log,
                    "settings store " + path_ +
                        ": the save folder cannot be locked here; a second copy of the game on it would go unnoticed");
            return true;
        case files::Folder::Lock::HeldElsewhere: break;
    }
    // The other copy writes what it plays; this one plays what the file holds now and writes
    // nothing, or each would undo the other's progress.
    heldElsewhere_ = true;
    unavailable("another copy of the game holds the lock of the save folder " + dir + "; not writing in this run",
                "the game is already running on this save", report);
    report.forGood = true;
    return false;
}

// A link in place of the file or a journal would send the game's writes, and its chmod, to
// whatever the link names; a FIFO or a device would hang the game or feed it anything.
bool SqliteStoreBackend::refuseForeignFiles(StoreReport& report) {
    std::string reason;
    std::string what = foreignAmongFiles(reason);
    if (what.empty()) return true;
    unavailable(what, reason, report);
    return false;
}

std::string SqliteStoreBackend::foreignAmongFiles(std::string& reason) const {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        files::FileId id = files::identify(file_ + suffix);
        if (!id.present || id.regular) continue;
        if (files::isLink(file_ + suffix)) {
            reason = "the save file is a link to another file";
            return path_ + suffix + " is a symbolic link; not following it";
        }
        reason = "the save file is not a regular file";
        return path_ + suffix + " is not a regular file (a folder, a FIFO or a device); not opening it";
    }
    return {};
}

// A new file, after moving aside journals that lost their file: SQLite would replay them into it.
bool SqliteStoreBackend::createFile(std::string& note, StoreReport& report) {
    std::string stray = files::moveOrphanCompanions(file_, note);
    if (!stray.empty()) note = "journal files without their settings file were moved to " + shown(stray) + "-*";
    std::string error;
    if (files::createPrivateFile(file_, error)) return true;
    int err = errno;
    unavailable(shown(error), files::reasonFor(err, "the save file cannot be made"), report);
    return false;
}

void SqliteStoreBackend::adopt(std::unique_ptr<Db> db, std::string& note, StoreReport& report) {
    db->keepJournal = false;
    db_ = std::move(db);
    // Opening in WAL mode may have created the -wal and -shm files.
    std::string modeError;
    if (!files::makePrivate(file_, modeError)) addNote(note, shown(modeError));
    remember();
    if (!note.empty()) addNote(report.log, "settings store " + path_ + ": " + note);
}

// What the store itself last left; anything else under the name is another program's doing.
void SqliteStoreBackend::remember() {
    const char* suffixes[] = {"", "-wal", "-shm"};
    for (size_t i = 0; i < 3; ++i) known_[i] = files::identify(file_ + suffixes[i]);
    if (!db_ || !known_[0].regular || known_[0] == recorded_) return;
    std::string error;
    if (files::writeOwner(ownerOf(file_), known_[0], false, error)) recorded_ = known_[0];
}

// Folds the journal into the file, the owner record saying so while it lasts; while the record
// cannot be written the journal is left to grow rather than folded unrecorded.
void SqliteStoreBackend::checkpoint() {
    std::string error;
    if (!files::writeOwner(ownerOf(file_), known_[0], true, error)) return;
    recorded_ = {};
    sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    db_->journalFrames = 0;
    remember();
}

// A game killed before it noticed another program's file in place of its own left its journals
// beside that file, where SQLite would replay them into it. The owner record tells; the journals
// go out of the way. False (the file is not opened) when they cannot be moved.
bool SqliteStoreBackend::setStrayJournalsAside(std::string& note, StoreReport& report) {
    if (!strayJournals()) return true;
    std::string error;
    std::string stray = files::moveOrphanCompanions(file_, error);
    if (!stray.empty()) {
        addNote(note,
                "journal files that a game killed before it noticed another program's file left beside it "
                "were moved to " +
                    shown(stray) + "-*");
        return true;
    }
    unavailable("journal files of another file are beside it and " + shown(error), "the save file cannot be opened",
                report);
    return false;
}

bool SqliteStoreBackend::strayJournals() const {
#ifdef __EMSCRIPTEN__
    // The page's file system is the page's alone, and its files get new inodes at every load.
    return false;
#else
    files::FileId file = files::identify(file_);
    if (!file.regular) return false;
    bool journals = files::exists(file_ + "-wal") || files::exists(file_ + "-shm");
    return journals && !files::readOwner(ownerOf(file_)).mayOwn(file);
#endif
}

// The same file (not another renamed over it), not written by anyone else (not copied over).
bool SqliteStoreBackend::stillOurs() const {
    return files::identify(file_) == known_[0] && folder_.at(folderOf(path_)) == files::Folder::Place::Here;
}

// Another program replaced or deleted the file. Nothing more goes into the old one, and nothing
// of this game's is left where it would be read into the new one; the game's progress goes to a
// fresh file, which the store then gives everything: `settings.db` again when the file is gone,
// `settings.db.unsaved-N` beside the other program's file when there is one. Always false.
bool SqliteStoreBackend::letGo(StoreReport& report) {
    if (folder_.at(folderOf(path_)) != files::Folder::Place::Here) return leaveFolder(report);
    bool deleted = !files::identify(file_).present;
    db_->keepJournal = true;
    db_.reset();
    std::string story =
        "settings store " + path_ +
        (deleted ? " was deleted by another program" : " was replaced by another program; its file is left as it is");
    forgetJournals(story);
    std::string name = deleted ? nameOf(path_) : nameOf(files::numberedFreeName(file_ + ".unsaved-"));
    path_ = withSlash(folderOf(path_)) + name;
    file_ = folder_.file(name);
    report.switched = true;
    report.notice = deleted ? "Another program deleted the save; the game saved its progress anew"
                            : "Another program replaced the save; progress is kept in " + name;
    addNote(report.log, story + "; this game's progress goes to " + path_);
    if (!open(report, false)) report.lost = true;
    return false;
}

// Another program moved the save folder away, or put another folder in its place. What went with
// the folder is the game's own save, whole with its journal: it is left as it is there, and
// nothing more is written into it. The game's progress goes where the save belongs: into the
// folder at the save's path (made anew when nothing is there), as `settings.db` when that folder
// holds none, else as `settings.db.unsaved-N` beside the save found there. Always false.
bool SqliteStoreBackend::leaveFolder(StoreReport& report) {
    const std::string dir = folderOf(path_);
    db_->keepJournal = true;
    db_.reset();
    folder_.close();
    report.switched = true;
    std::string story = "settings store " + path_ +
                        ": the save folder was moved away by another program; what "
                        "went with it is left as it is";
    if (!openFolder(report)) {
        report.notice = "Another program moved the save folder away; progress is kept in memory";
        addNote(report.log, story);
        report.lost = true;
        return false;
    }
    const bool saveThere = files::identify(folder_.file(ownName_)).present;
    const std::string name =
        saveThere ? nameOf(files::numberedFreeName(folder_.file(ownName_ + ".unsaved-"))) : ownName_;
    path_ = withSlash(dir) + name;
    file_ = folder_.file(name);
    report.notice = saveThere ? "Another program replaced the save folder; progress is kept in " + name
                              : "Another program moved the save folder away; the game saved its progress anew";
    addNote(report.log, story + "; this game's progress goes to " + path_);
    if (!open(report, false)) report.lost = true;
    return false;
}

// The journals of the file let go of are the game's own; beside another program's file SQLite
// would replay them into it, so they go out of its way.
void SqliteStoreBackend::forgetJournals(std::string& story) {
    std::string moveError;
    const files::FileId journals[2] = {known_[1], known_[2]};
    std::string stray = files::moveOwnCompanions(file_, journals, moveError);
    if (!stray.empty()) addNote(story, "its journal from this game went to " + shown(stray) + "-*");
    if (!moveError.empty()) addNote(story, shown(moveError));
}

// A name through the open folder as the player knows the folder.
std::string SqliteStoreBackend::shown(const std::string& name) const {
    std::string through = folder_.file("");
    std::string known = withSlash(folderOf(path_));
    if (through.empty() || through == known) return name;
    std::string out = name;
    for (size_t at = out.find(through); at != std::string::npos; at = out.find(through, at + known.size()))
        out.replace(at, through.size(), known);
    return out;
}

// The file cannot be used now and is left exactly as it is.
void SqliteStoreBackend::unavailable(const std::string& what, const std::string& reason, StoreReport& report) {
    addNote(report.log, "settings store " + path_ + ": " + shown(what) +
                            "; the file is left as it is and progress is kept in memory until it can be written");
    if (report.unsaved.empty()) report.unsaved = reason;
}

// Moves a damaged file away and starts a fresh one in its place; `report` tells the whole story.
void SqliteStoreBackend::setAside(const std::string& fault, StoreReport& report) {
    if (db_) db_->keepJournal = true;
    db_.reset();
    std::string moveError;
    std::string movedTo = files::moveAside(file_, moveError);
    std::string story = "settings store " + path_ + " was damaged (" + fault + ")";
    if (movedTo.empty()) {
        addNote(report.log, story + "; " + shown(moveError) + "; it is left as it is");
        report.unsaved = "the save file is damaged and cannot be moved aside";
        return;
    }
    report.setAside = true;
    story += "; moved it to " + shown(movedTo);
    if (!moveError.empty()) {
        // A journal left behind would be replayed into a fresh file: leave it all alone.
        addNote(report.log, story + "; " + shown(moveError));
        report.unsaved = "the damaged save's journal cannot be moved aside";
        return;
    }
    addNote(report.log, story + "; starting with empty settings");
    // Only once: a fresh file that fails too points at the folder, and moving again would not help.
    open(report, false);
}

bool SqliteStoreBackend::failWrite(const std::string& what, const std::string& during, StoreReport& report) {
    int code = db_->code;
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) code = SQLITE_ERROR;
    std::string cause = shown(sqlite3_errmsg(db_->handle));
    if (db_->systemErrno) cause += std::string(": ") + std::strerror(db_->systemErrno);
    report.unsaved = playerReason(code, db_->systemErrno);
    db_->rollbackIfOpen();
    remember();
    addNote(report.log, "settings store " + path_ + ": " + what + " (" + during + ": " + cause + ")");
    // A file that went bad under the running game: let go of it, so the next try sets it aside and
    // writes everything the game holds into a fresh one.
    if (isDamage(code)) {
        db_->keepJournal = true;
        db_.reset();
        report.lost = true;
    }
    return false;
}

bool SqliteStoreBackend::write(const StoreBatch& changed, StoreReport& report) {
    if (changed.empty()) return true;
    std::string what = std::to_string(changed.size()) + " changed settings not saved";
    if (!db_) {
        addNote(report.log, "settings store " + path_ + " is not open; " + what);
        report.unsaved = "the save file is not open";
        return false;
    }
    if (!stillOurs()) return letGo(report);
    if (!db_->run(db_->begin)) return failWrite(what, "begin", report);
    for (const auto& [key, value] : changed) {
        if ((db_->code = bindValue(db_->upsert, key, value)) != SQLITE_OK)
            return failWrite(what, "binding '" + printable(key) + "'", report);
        if (!db_->run(db_->upsert)) return failWrite(what, "writing '" + printable(key) + "'", report);
    }
    if (!db_->run(db_->commit)) return failWrite(what, "commit", report);
    // The first commit may have created the journal files.
    std::string modeError;
    if (!db_->madePrivate) db_->madePrivate = files::makePrivate(file_, modeError);
    remember();
    if (db_->journalFrames >= kCheckpointFrames) checkpoint();
    return true;
}

bool SqliteStoreBackend::eraseAll(StoreReport& report) {
    const std::string what = "erase all failed";
    if (!db_) {
        addNote(report.log, "settings store " + path_ + " is not open; nothing erased");
        report.unsaved = "the save file is not open";
        return false;
    }
    if (!stillOurs()) return letGo(report);
    if (!db_->run(db_->begin)) return failWrite(what, "begin", report);
    if (!db_->run(db_->clear)) return failWrite(what, "delete", report);
    if (!db_->run(db_->commit)) return failWrite(what, "commit", report);
    remember();
    return true;
}

bool SqliteStoreBackend::verify(StoreReport& report) {
    if (!db_ || stillOurs()) return true;
    return letGo(report);
}

std::unique_ptr<SqliteStoreBackend> openSqliteStore(const std::string& saveDir, SqliteStoreOptions options) {
    std::string dir = saveDir.empty() || saveDir.back() == '/' ? saveDir : saveDir + "/";
    return std::make_unique<SqliteStoreBackend>(dir + kSettingsFileName, std::move(options));
}

} // namespace gk
