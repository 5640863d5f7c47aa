#include "platform/web/WebStoreBackend.h"

namespace gk {

WebStoreBackend::WebStoreBackend(std::unique_ptr<StoreBackend> inner, std::unique_ptr<PageStorage> storage)
    : inner_(std::move(inner)), storage_(std::move(storage)) {}

// Storage the browser refuses stays refused for the page's life: the store keeps everything in
// memory and asks again now and then, which costs a look-up.
bool WebStoreBackend::refused(StoreReport& report) const {
    std::string why = storage_->unavailable();
    if (why.empty()) return false;
    report.unsaved = why;
    report.log = "the browser's storage cannot keep the save: " + why;
    return true;
}

// A commit reaches lasting storage by the flush that follows it. A flush that failed since the
// last commit is this commit's failure: the store keeps the batch and writes it again later,
// and that write flushes again.
bool WebStoreBackend::committed(StoreReport& report) {
    std::string failure = storage_->takeFailure();
    storage_->flush();
    if (failure.empty()) return true;
    report.unsaved = failure;
    report.log = "writing the save to the browser's storage failed: " + failure;
    return false;
}

StoreMap WebStoreBackend::loadAll(StoreReport& report) {
    StoreMap values = inner_->loadAll(report);
    if (report.unsaved.empty()) refused(report);
    return values;
}

bool WebStoreBackend::reopen(StoreMap& stored, StoreReport& report) {
    if (refused(report)) return false;
    return inner_->reopen(stored, report);
}

bool WebStoreBackend::write(const StoreBatch& changed, StoreReport& report) {
    if (refused(report)) return false;
    if (!inner_->write(changed, report)) return false;
    return committed(report);
}

bool WebStoreBackend::eraseAll(StoreReport& report) {
    if (refused(report)) return false;
    if (!inner_->eraseAll(report)) return false;
    return committed(report);
}

} // namespace gk
