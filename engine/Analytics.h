#pragma once
// The game's analytics: every event is recorded (tests and the state dump read them back) and
// handed to the backend when there is one.

#include "engine/Services.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gk {

class Analytics {
public:
    void setBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }
    AnalyticsBackend* backend() const { return backend_.get(); }

    void logEvent(const std::string& name);
    int count(const std::string& name) const;
    const std::vector<std::string>& events() const { return events_; }

private:
    std::unique_ptr<AnalyticsBackend> backend_;
    std::vector<std::string> events_;
};

} // namespace gk
