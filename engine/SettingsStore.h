#pragma once
// The persistent key-value settings store the game's progress lives in.
// Reads come from memory; a write that does not change the value costs a map look-up; changed
// keys reach the backend in one batch when `flush` runs (end of frame, quit, background, load).
//
// When the backend cannot take writes (a full disk, a read-only or foreign file, a locked file),
// the store plays on in memory: changes and a pending erase wait, the backend is tried again every
// `kRetrySeconds` (at once on `flush(true)`), and everything held is written once it works. The
// owner hears of it once when saving stops and once when it resumes. A backend that says trying
// again cannot help (another copy of the game holds the save) is not tried again in this run.

#include "engine/StoreBackend.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace gk {

// Something the store has to tell its owner.
struct StoreNews {
    enum Kind {
        Fault,       // a fault or a note worth logging; saving goes on
        Unsaved,     // saving has stopped; `reason` says why in a player's words
        SavingAgain, // saving works again and everything held has been written
        SetAside,    // a damaged save was moved aside; the game starts from an empty store
        Switched,    // another program replaced or deleted the save; saving goes on in a fresh
                     // file that got everything; `reason` is the sentence the player is told
    };
    Kind kind;
    std::string log;    // the whole story, for the log ("" for SavingAgain)
    std::string reason; // Unsaved: why, in a player's words ("the disk is full")
};

class SettingsStore {
public:
    using Listener = std::function<void(const StoreNews&)>;
    using Clock = std::function<double()>; // seconds, never going back

    // Seconds between tries of a backend that failed; a full disk is not asked every frame.
    static constexpr double kRetrySeconds = 3.0;
    // Seconds between looks at whether storage is still the backend's while saving works.
    static constexpr double kVerifySeconds = 1.0;

    // `listener` hears of faults and of saving stopping and resuming (the engine logs them and
    // shows the player the ones that matter). `clock` defaults to a steady clock.
    explicit SettingsStore(std::unique_ptr<StoreBackend> backend, Listener listener = {}, Clock clock = {});

    // Absent keys, and keys holding the other kind, read as "" and 0.
    const std::string& getText(const std::string& key) const;
    long long getInt(const std::string& key) const;
    bool has(const std::string& key) const;

    void setText(const std::string& key, const std::string& value);
    void setInt(const std::string& key, long long value);

    // Keys under this prefix are the player's own settings (look speed, brightness, volume,
    // captions, quality, layout): not progress, so erasing the progress keeps them.
    static constexpr const char* kPlayerSettingsPrefix = "settings.";

    // Clears every key but the player's settings, in memory and storage at once; while storage
    // cannot be written the erase waits and runs before the next write.
    void eraseAll();

    // Persists the keys changed since the last flush; does nothing when none changed and saving
    // works. While saving is stopped it tries again when the retry is due, or now with `retryNow`
    // (quit, going to the background).
    void flush(bool retryNow = false);

    bool dirty() const { return !changed_.empty() || eraseDue_; }
    // Why progress cannot be saved now, in a player's words; "" while saving works.
    const std::string& unsavedReason() const { return unsaved_; }
    const StoreMap& values() const { return values_; }
    StoreBackend& backend() { return *backend_; }

private:
    void set(const std::string& key, StoredValue value);
    void persist();
    bool reconnect();
    void adopt(const StoreMap& stored);
    void failed(const StoreReport& report);
    bool switched(const StoreReport& report);
    bool verifyDue(bool now);
    bool writeChanged(StoreReport& report);
    void tell(StoreNews::Kind kind, const std::string& log, const std::string& reason = {}) const;

    std::unique_ptr<StoreBackend> backend_;
    Listener listener_;
    Clock clock_;
    StoreMap values_;
    std::set<std::string> changed_;
    bool eraseDue_ = false;    // an erase all has not reached storage yet
    bool needsReopen_ = false; // the backend lost its storage; `reopen` before writing
    bool forGood_ = false;     // saving stays stopped for the rest of the run
    std::string unsaved_;      // why saving is stopped; "" while it works
    double nextRetry_ = 0.0;   // clock time of the next try while stopped
    double nextVerify_ = 0.0;  // clock time of the next look at storage while saving works
};

} // namespace gk
