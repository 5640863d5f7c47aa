#pragma once
// The settings store's file: one SQLite database in the save folder, one table of typed values,
// WAL journal. Every change batch is one transaction, so a killed process leaves either the old or
// the new state of a batch, never half of one.
//
// Only a file that SQLite reports as corrupt or not a database, or that is not a settings file of
// this game, is damage and is moved aside. Any other failure (a full disk, a read-only or foreign
// file, no permission, a lock, an I/O error, a symbolic link or anything but a regular file in
// place of the file) leaves the file exactly as it is: what can be read is read, `unsaved` says
// why nothing can be written, and `reopen` tries again. Two are for good, and the file is only
// read: another copy of the game holds the save folder's lock, or a newer version of the game
// wrote the file.
//
// The save folder is held open and locked while the store lives (links in its path are followed
// then, once). Before each write the file is checked to be the one the store last wrote: a file
// another program renamed or copied over it is left untouched, as is what the program left, and
// the game's progress goes to `settings.db.unsaved-N` beside it; a deleted file is made anew. A
// save folder moved away keeps what it holds, and the progress goes to the save's path again.
// `settings.db.owner` names the file the journals beside it were written for, so journals a killed
// game left beside another program's file are set aside at the next launch, never replayed into it.

#include "engine/StoreBackend.h"
#include "platform/store_sqlite/SqliteFiles.h"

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
    bool verify(StoreReport& report) override;

    // True once the file is open and checked; false before `loadAll` and when it could not be.
    bool isOpen() const;
    // The file written now: `settings.db`, or `settings.db.unsaved-N` after another program
    // replaced it.
    const std::string& path() const { return path_; }

private:
    struct Db;
    bool open(StoreReport& report, bool mayMoveAside);
    bool openFolder(StoreReport& report);
    bool refuseForeignFiles(StoreReport& report);
    std::string foreignAmongFiles(std::string& reason) const;
    void remember();
    void checkpoint();
    bool setStrayJournalsAside(std::string& note, StoreReport& report);
    bool strayJournals() const;
    bool stillOurs() const;
    bool letGo(StoreReport& report);
    bool leaveFolder(StoreReport& report);
    void forgetJournals(std::string& story);
    std::string shown(const std::string& name) const;
    bool createFile(std::string& note, StoreReport& report);
    void adopt(std::unique_ptr<Db> db, std::string& note, StoreReport& report);
    bool readAll(StoreMap& out, StoreReport& report);
    void readWhatCan(StoreMap& out, StoreReport& report);
    void setAside(const std::string& fault, StoreReport& report);
    void unavailable(const std::string& what, const std::string& reason, StoreReport& report);
    bool failWrite(const std::string& what, const std::string& during, StoreReport& report);

    std::string path_;              // the file as the player knows it, for every message
    std::string ownName_;           // the file's name as first given ("settings.db")
    SqliteStoreOptions options_;    // with the VFS that takes names through the open folder
    sqlite_files::Folder folder_;   // open (and locked) from the first open on; outlives db_
    std::string file_;              // the file as the store reaches it, through folder_
    bool heldElsewhere_ = false;    // another copy of the game holds the folder: only read
    sqlite_files::FileId known_[3]; // the file, its -wal and -shm as the store last left them
    sqlite_files::FileId recorded_; // the file as its journals' owner record last named it
    std::unique_ptr<Db> db_;
};

// The store of a save folder: `<saveDir>/settings.db`, the folder made when the file is opened.
std::unique_ptr<SqliteStoreBackend> openSqliteStore(const std::string& saveDir, SqliteStoreOptions options = {});

// File name of the store inside a save folder.
inline constexpr const char* kSettingsFileName = "settings.db";

} // namespace gk
