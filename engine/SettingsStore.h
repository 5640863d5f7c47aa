#pragma once
// The persistent key-value settings store the game's progress lives in.
// Reads come from memory; a write that does not change the value costs a map look-up; changed
// keys reach the backend in one batch when `flush` runs (end of frame, quit, background, load).

#include "engine/StoreBackend.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace gk {

class SettingsStore {
public:
    // `onError` receives backend failures (the engine logs them at error level).
    explicit SettingsStore(std::unique_ptr<StoreBackend> backend,
                           std::function<void(const std::string&)> onError = {});

    // Absent keys, and keys holding the other kind, read as "" and 0.
    const std::string& getText(const std::string& key) const;
    long long getInt(const std::string& key) const;
    bool has(const std::string& key) const;

    void setText(const std::string& key, const std::string& value);
    void setInt(const std::string& key, long long value);

    // Clears memory and storage at once, in one transaction.
    void eraseAll();

    // Persists the keys changed since the last flush; does nothing when none changed.
    void flush();

    bool dirty() const { return !changed_.empty(); }
    const StoreMap& values() const { return values_; }
    StoreBackend& backend() { return *backend_; }

private:
    void set(const std::string& key, StoredValue value);
    void report(const std::string& error) const;

    std::unique_ptr<StoreBackend> backend_;
    std::function<void(const std::string&)> onError_;
    StoreMap values_;
    std::set<std::string> changed_;
    bool failing_ = false;
};

} // namespace gk
