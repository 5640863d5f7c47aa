#pragma once
// The storage behind the settings store. The store answers every read from memory; the backend
// only loads everything once and persists batches of changes.
//
// Two kinds of trouble, told apart because one of them must never cost the player a save:
// - damage: the file is not a settings file any more (SQLite calls it corrupt or not a database,
//   or it is not ours). It is moved aside, never deleted, and a fresh store takes its place.
// - unavailability: the disk is full, the file is read-only or someone else's, another process
//   holds it, the disk reports an I/O error. The file is left exactly as it is; the store goes on
//   in memory and tries again later.

#include <map>
#include <string>
#include <vector>

namespace gk {

// One typed value of the settings store.
struct StoredValue {
    bool isInt = false;    // true: `integer` holds the value; false: `text` does
    std::string text;      // the value when it is a text
    long long integer = 0; // the value when it is an integer

    bool operator==(const StoredValue&) const = default;
};

using StoreMap = std::map<std::string, StoredValue>;
using StoreBatch = std::vector<std::pair<std::string, StoredValue>>;

// What a backend call found besides its result.
struct StoreReport {
    std::string log;       // the whole story for the log (path, cause, where files went); "" when
                           // there is nothing to tell
    std::string unsaved;   // when changes cannot reach storage now: why, in a player's words
                           // ("the disk is full"); "" when they can
    bool setAside = false; // a damaged file was moved aside; its values are not in the result
    bool lost = false;     // the backend let go of its storage (it went bad under the game):
                           // `reopen` before writing again
    bool forGood = false;  // with `unsaved`: trying again in this run cannot help (another copy of
                           // the game holds the save, a newer version of the game wrote it); the
                           // storage is left alone until the game ends
    bool switched = false; // another program replaced or deleted the file under the game: the
                           // backend let go of it untouched and now writes into a fresh one, which
                           // must be given everything the game holds; `notice` says where
    std::string notice;    // with `switched`: what the player is told, a whole sentence
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // Reads every key. A damaged file is moved aside and an empty map returned. Storage that
    // cannot be written is left alone: what could be read is returned and `unsaved` says why.
    virtual StoreMap loadAll(StoreReport& report) = 0;

    // After a load that set `unsaved`: tries to reach storage again. True when changes can be
    // written now; `stored` then holds what storage has (empty after a damaged file was set aside).
    virtual bool reopen(StoreMap& stored, StoreReport& report) {
        (void)report;
        stored.clear();
        return true;
    }

    // Writes the changed keys in one transaction. False on failure, with `report` saying why.
    virtual bool write(const StoreBatch& changed, StoreReport& report) = 0;

    // Removes every key in one transaction.
    virtual bool eraseAll(StoreReport& report) = 0;

    // Whether storage is still what the backend last wrote, when nothing is to be written (quit,
    // going to the background). False with `report.switched` when another program took it over.
    virtual bool verify(StoreReport& report) {
        (void)report;
        return true;
    }
};

// A backend that keeps nothing: for tests and for runs without a save folder.
class MemoryStoreBackend : public StoreBackend {
public:
    StoreMap loadAll(StoreReport&) override { return saved; }
    bool write(const StoreBatch& changed, StoreReport&) override {
        for (const auto& [key, value] : changed) saved[key] = value;
        ++writes;
        return true;
    }
    bool eraseAll(StoreReport&) override {
        saved.clear();
        ++erases;
        return true;
    }

    StoreMap saved; // what a real backend would have on disk
    int writes = 0; // number of write batches received
    int erases = 0; // number of erase-all calls received
};

} // namespace gk
