#include "engine/Analytics.h"

#include <algorithm>

namespace gk {

void Analytics::logEvent(const std::string& name) {
    events_.push_back(name);
    if (backend_) backend_->logEvent(name);
}

int Analytics::count(const std::string& name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

} // namespace gk
