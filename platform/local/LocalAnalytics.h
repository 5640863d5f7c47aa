#pragma once
// Analytics of our own: each event is one JSON line appended to analytics.jsonl in the save
// folder (when there is one) and a line in the log. Its dependency check looks at the folder.

#include "engine/Log.h"
#include "engine/Services.h"

#include <string>

namespace gk {

class LocalAnalytics final : public AnalyticsBackend {
public:
    // `saveDir` may be empty: events are then only logged.
    LocalAnalytics(std::string saveDir, Log& log) : saveDir_(std::move(saveDir)), log_(log) {}

    void logEvent(const std::string& name) override;
    void checkDependencies(std::function<void(const std::string& status)> done) override;

    std::string path() const { return saveDir_.empty() ? std::string() : saveDir_ + "/analytics.jsonl"; }

private:
    int openLog();

    std::string saveDir_;
    Log& log_;
    bool warned_ = false; // the file could not be written, and the log has been told
};

} // namespace gk
