#pragma once
// The settings store's file: one SQLite database in the save folder, one table of typed values,
// WAL journal. Every change batch is one transaction, so a killed process leaves either the old or
// the new state of a batch, never half of one.
//
// Only a file that SQLite reports as corrupt or not a database, or that is not a settings file of
// this game, is damage and is moved aside. Any other failure (a full disk, a read-only or foreign
// file, no permission, a lock, an I/O error, a symbolic link in place of the file) leaves the file
// exactly as it is: what can be read is read, `unsaved` says why nothing can be written, and
// `reopen` tries again.

#include "engine/StoreBackend.h"

#include <memory>
#include <string>

namespace gk {

struct SqliteStoreOptions {
    std::string vfs;          // SQLite VFS to open the file through; "" for the default one
    int busyTimeoutMs = 1000; // how long to wait for another process's lock, milliseconds
};

class SqliteStoreBackend final : public StoreBackend {
public:
    // Nothing touches the disk until `loadAll`, which makes the folder (mode 0700) and opens,
    // checks and if need be creates the file (mode 0600).
    explicit SqliteStoreBackend(std::string path, SqliteStoreOptions options = {});
    ~SqliteStoreBackend() override;

    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // A damaged file is moved to `<path>.damaged-<UTC time>` with its -wal and -shm files, and a
    // fresh empty store takes its place.
    StoreMap loadAll(StoreReport& report) override;
    bool reopen(StoreMap& stored, StoreReport& report) override;
    bool write(const StoreBatch& changed, StoreReport& report) override;
    bool eraseAll(StoreReport& report) override;

    // True once the file is open and checked; false before `loadAll` and when it could not be.
    bool isOpen() const;
    const std::string& path() const { return path_; }

private:
    struct Db;
    bool open(StoreReport& report, bool mayMoveAside);
    bool refuseLinks(StoreReport& report);
    std::string linkAmongFiles() const;
    bool createFile(std::string& note, StoreReport& report);
    void adopt(std::unique_ptr<Db> db, std::string& note, StoreReport& report);
    bool readAll(StoreMap& out, StoreReport& report);
    void readWhatCan(StoreMap& out, StoreReport& report);
    void setAside(const std::string& fault, StoreReport& report);
    void unavailable(const std::string& what, const std::string& reason, StoreReport& report);
    bool failWrite(const std::string& what, const std::string& during, StoreReport& report);

    std::string path_;
    SqliteStoreOptions options_;
    std::unique_ptr<Db> db_;
};

// The store of a save folder: `<saveDir>/settings.db`, the folder made when the file is opened.
std::unique_ptr<SqliteStoreBackend> openSqliteStore(const std::string& saveDir, SqliteStoreOptions options = {});

// File name of the store inside a save folder.
inline constexpr const char* kSettingsFileName = "settings.db";

} // namespace gk
