#include "engine/SettingsStore.h"

#include <chrono>

namespace gk {

namespace {

const std::string kEmpty;

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SettingsStore::SettingsStore(std::unique_ptr<StoreBackend> backend, Listener listener, Clock clock)
    : backend_(std::move(backend)), listener_(std::move(listener)), clock_(clock ? std::move(clock) : steadySeconds) {
    StoreReport report;
    values_ = backend_->loadAll(report);
    if (report.setAside) tell(StoreNews::SetAside, report.log);
    else if (!report.log.empty() && report.unsaved.empty()) tell(StoreNews::Fault, report.log);
    if (report.unsaved.empty()) return;
    needsReopen_ = true;
    failed(report);
}

const std::string& SettingsStore::getText(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.isInt) return kEmpty;
    return it->second.text;
}

long long SettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.isInt) return 0;
    return it->second.integer;
}

bool SettingsStore::has(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::setText(const std::string& key, const std::string& value) {
    set(key, StoredValue{false, value, 0});
}

void SettingsStore::setInt(const std::string& key, long long value) { set(key, StoredValue{true, {}, value}); }

void SettingsStore::set(const std::string& key, StoredValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    changed_.insert(key);
}

void SettingsStore::eraseAll() {
    StoreMap kept;
    for (auto& [key, value] : values_)
        if (key.rfind(kPlayerSettingsPrefix, 0) == 0) kept.emplace(key, value);
    values_ = std::move(kept);
    // The player's settings go back to storage with the erase, so they are never lost with it.
    changed_.clear();
    for (const auto& entry : values_) changed_.insert(entry.first);
    eraseDue_ = true;
    if (needsReopen_ || forGood_) return;
    persist();
}

void SettingsStore::flush(bool retryNow) {
    if (unsaved_.empty()) {
        StoreReport report;
        if (verifyDue(retryNow) && !backend_->verify(report) && !switched(report)) return failed(report);
        if (dirty()) persist();
        return;
    }
    if (forGood_) return;
    double now = clock_();
    if (!retryNow && now < nextRetry_) return;
    nextRetry_ = now + kRetrySeconds;
    if (needsReopen_ && !reconnect()) return;
    persist();
}

// Writes the waiting erase and changes; on failure everything stays waiting for the next try.
void SettingsStore::persist() {
    StoreReport report;
    if (eraseDue_) {
        if (!backend_->eraseAll(report) && !switched(report)) return failed(report);
        eraseDue_ = false;
    }
    // A switch to a fresh file calls for everything once more, in the same flush.
    for (int attempt = 0; attempt < 2 && !changed_.empty(); ++attempt) {
        report = {};
        if (writeChanged(report)) break;
        if (!switched(report)) return failed(report);
    }
    if (!changed_.empty()) return failed(report);
    if (unsaved_.empty()) return;
    unsaved_.clear();
    tell(StoreNews::SavingAgain, {});
}

bool SettingsStore::reconnect() {
    StoreMap stored;
    StoreReport report;
    if (!backend_->reopen(stored, report)) return false;
    needsReopen_ = false;
    if (report.setAside) tell(StoreNews::SetAside, report.log);
    else if (!report.log.empty()) tell(StoreNews::Fault, report.log);
    adopt(stored);
    return true;
}

// Storage is back with `stored` in it. What this run changed wins, and everything it holds that
// storage lacks is written; the rest of storage is taken in, so nothing on either side is lost.
// A waiting erase drops storage's values instead: memory holds only what came after it.
void SettingsStore::adopt(const StoreMap& stored) {
    if (eraseDue_) return;
    for (const auto& [key, value] : values_)
        if (!stored.count(key)) changed_.insert(key);
    for (const auto& [key, value] : stored)
        if (!changed_.count(key)) values_[key] = value;
}

// Saving has stopped (or stays stopped): said once, when it stops.
void SettingsStore::failed(const StoreReport& report) {
    nextRetry_ = clock_() + kRetrySeconds;
    if (report.lost) needsReopen_ = true;
    if (report.forGood) forGood_ = true;
    if (!unsaved_.empty()) return;
    unsaved_ = report.unsaved.empty() ? std::string("the save could not be written") : report.unsaved;
    tell(StoreNews::Unsaved, report.log, unsaved_);
}

// Storage is looked at now and then with nothing to write too, and at once on quit and on going to
// the background: a file another program took over is then let go of before the game, killed,
// could leave its journal beside the other program's file for SQLite to replay into it.
bool SettingsStore::verifyDue(bool now) {
    double time = clock_();
    if (!now && time < nextVerify_) return false;
    nextVerify_ = time + kVerifySeconds;
    return true;
}

bool SettingsStore::writeChanged(StoreReport& report) {
    StoreBatch batch;
    batch.reserve(changed_.size());
    for (const auto& key : changed_) batch.emplace_back(key, values_.at(key));
    if (!backend_->write(batch, report)) return false;
    changed_.clear();
    return true;
}

// The backend let go of a file another program took over and starts a fresh one: the player is
// told where the game's progress goes, and all of it is written there. False when there was no
// switch, or when the fresh file cannot be written either (then it is the usual failure).
bool SettingsStore::switched(const StoreReport& report) {
    if (!report.switched) return false;
    tell(StoreNews::Switched, report.log, report.notice);
    if (report.lost) needsReopen_ = true;
    // The fresh file starts empty: a waiting erase is done, and everything held is new to it.
    eraseDue_ = false;
    for (const auto& [key, value] : values_) changed_.insert(key);
    return report.unsaved.empty();
}

void SettingsStore::tell(StoreNews::Kind kind, const std::string& log, const std::string& reason) const {
    if (listener_) listener_(StoreNews{kind, log, reason});
}

} // namespace gk
