#pragma once
// The settings store's file: one SQLite database in the save folder, one table of typed values,
// WAL journal. Every change batch is one transaction, so a killed process leaves either the old or
// the new state of a batch, never half of one.

#include "engine/StoreBackend.h"

#include <memory>
#include <string>

namespace gk {

class SqliteStoreBackend final : public StoreBackend {
public:
    // Nothing touches the disk until `loadAll`, which opens, checks and if need be creates the file
    // (mode 0600); `write` and `eraseAll` fail until it has. The folder must exist.
    explicit SqliteStoreBackend(std::string path);
    ~SqliteStoreBackend() override;

    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // A file that is not a database, fails its integrity check, has another schema or holds a row
    // of an unknown kind or type is moved to `<path>.damaged-<UTC time>` with its -wal and -shm
    // files, and a fresh empty store takes its place.
    StoreMap loadAll(std::string& error) override;
    bool write(const std::vector<std::pair<std::string, StoredValue>>& changed,
               std::string& error) override;
    bool eraseAll(std::string& error) override;

    // True once the file is open and checked; false before `loadAll` and when it could not be.
    bool isOpen() const;
    const std::string& path() const { return path_; }

private:
    struct Db;
    bool open(std::string& error, bool mayMoveAside);
    bool createFile(std::string& note, std::string& error);
    void adopt(std::unique_ptr<Db> db, std::string& note, std::string& error);
    bool readAll(StoreMap& out, std::string& error);
    void setAside(const std::string& fault, std::string& error);

    std::string path_;
    std::unique_ptr<Db> db_;
};

// The store of a save folder: `<saveDir>/settings.db`. Missing folders are created with mode 0700.
// Returns null, with `error` saying why, when the folder cannot be made; the caller then runs on a
// MemoryStoreBackend.
std::unique_ptr<SqliteStoreBackend> openSqliteStore(const std::string& saveDir, std::string& error);

// File name of the store inside a save folder.
inline constexpr const char* kSettingsFileName = "settings.db";

} // namespace gk
