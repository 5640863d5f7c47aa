#include "engine/SettingsStore.h"

namespace gk {

namespace {
const std::string kEmpty;
}

SettingsStore::SettingsStore(std::unique_ptr<StoreBackend> backend,
                             std::function<void(const std::string&)> onError)
    : backend_(std::move(backend)), onError_(std::move(onError)) {
    std::string error;
    values_ = backend_->loadAll(error);
    report(error);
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

void SettingsStore::setInt(const std::string& key, long long value) {
    set(key, StoredValue{true, {}, value});
}

void SettingsStore::set(const std::string& key, StoredValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    changed_.insert(key);
}

void SettingsStore::eraseAll() {
    values_.clear();
    changed_.clear();
    std::string error;
    if (!backend_->eraseAll(error)) report(error);
}

void SettingsStore::flush() {
    if (changed_.empty()) return;
    std::vector<std::pair<std::string, StoredValue>> batch;
    batch.reserve(changed_.size());
    for (const auto& key : changed_) batch.emplace_back(key, values_.at(key));
    std::string error;
    // Keys stay marked on failure so the next flush tries again; a failure that repeats every
    // frame (a full disk) is reported once until a write succeeds.
    if (!backend_->write(batch, error)) {
        if (!failing_) report(error);
        failing_ = true;
        return;
    }
    failing_ = false;
    changed_.clear();
}

void SettingsStore::report(const std::string& error) const {
    if (!error.empty() && onError_) onError_(error);
}

} // namespace gk
