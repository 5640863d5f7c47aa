#pragma once
// The storage behind the settings store. The store answers every read from memory; the backend
// only loads everything once and persists batches of changes.

#include <map>
#include <string>
#include <vector>

namespace gk {

// One typed value of the settings store.
struct StoredValue {
    bool isInt = false;      // true: `integer` holds the value; false: `text` does
    std::string text;        // the value when it is a text
    long long integer = 0;   // the value when it is an integer

    bool operator==(const StoredValue&) const = default;
};

using StoreMap = std::map<std::string, StoredValue>;

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // Reads every key. A damaged file is moved aside (never deleted), `error` says what happened
    // and where the file went, and an empty map is returned.
    virtual StoreMap loadAll(std::string& error) = 0;

    // Writes the changed keys in one transaction. Returns false (and fills `error`) on failure.
    virtual bool write(const std::vector<std::pair<std::string, StoredValue>>& changed,
                       std::string& error) = 0;

    // Removes every key in one transaction.
    virtual bool eraseAll(std::string& error) = 0;
};

// A backend that keeps nothing: for tests and for runs without a save folder.
class MemoryStoreBackend : public StoreBackend {
public:
    StoreMap loadAll(std::string&) override { return saved; }
    bool write(const std::vector<std::pair<std::string, StoredValue>>& changed, std::string&) override {
        for (const auto& [key, value] : changed) saved[key] = value;
        ++writes;
        return true;
    }
    bool eraseAll(std::string&) override { saved.clear(); ++erases; return true; }

    StoreMap saved;  // what a real backend would have on disk
    int writes = 0;  // number of write batches received
    int erases = 0;  // number of erase-all calls received
};

} // namespace gk
