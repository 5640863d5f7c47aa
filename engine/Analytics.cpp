/*
 * Keeps every event sent in order, sets apart those the process-wide catalogue lacks, and passes
 * each on to the backend if one is set.
 */
#include "engine/Analytics.h"

#include "engine/Log.h"

#include <algorithm>

namespace gk {

namespace {

// Built on first use, so a registration during another file's static initialisation finds it
// ready.
std::vector<std::string>& catalogue() {
    static std::vector<std::string> names;
    return names;
}

bool known(const std::string& name) {
    const auto& names = catalogue();
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool registerAnalyticsCatalogue(std::vector<std::string> names) {
    catalogue() = std::move(names);
    return true;
}

const std::vector<std::string>& analyticsCatalogue() { return catalogue(); }

void Analytics::logEvent(const std::string& name) {
    events_.push_back(name);
    if (!known(name)) {
        strays_.push_back(name);
        if (log_) log_->error("analytics: \"" + name + "\" is not an event of the catalogue");
    }
    if (backend_) backend_->logEvent(name);
}

bool Analytics::checkDependencies(std::function<void(const std::string& status)> done) {
    if (!backend_) return false;
    // Copied along with `done`, so a late report never touches this Analytics.
    Post post = post_;
    backend_->checkDependencies([post, done](const std::string& status) {
        // Without a post, `done` runs directly on whichever thread the backend reports from.
        if (!post) return done(status);
        post([done, status] { done(status); });
    });
    return true;
}

int Analytics::count(const std::string& name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

} // namespace gk
