/*
 * Checks each event name against one process-wide catalogue; a stray name goes into both lists and
 * still reaches the backend.
 */
#include "engine/Analytics.h"

#include "engine/Log.h"

#include <algorithm>

namespace gk {

namespace {

std::vector<std::string>& catalogue() {
    // Built on first use, so a static initialiser in another source file can register names
    // whatever order the files are initialised in.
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

int Analytics::count(const std::string& name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

} // namespace gk
