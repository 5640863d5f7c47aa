#pragma once
// The game's analytics: every event is recorded (tests and the state dump read them back) and
// handed to the backend when there is one.
//
// The names a game may send are a contract with whoever reads the reports, so the game registers
// its catalogue once (`registerAnalyticsCatalogue`, at static initialisation). A name outside it
// is still sent, since losing a report helps nobody, but it is logged as an error and kept among
// the strays, which the scenario runner fails a run on.

#include "engine/Services.h"

#include <memory>
#include <string>
#include <vector>

namespace gk {

class Log;

// Registers the event names of the game; every Analytics checks against them. Empty (nothing
// registered, as in the engine's own tests) checks nothing. Returns true, for a static's initialiser.
bool registerAnalyticsCatalogue(std::vector<std::string> names);
const std::vector<std::string>& analyticsCatalogue();

class Analytics {
public:
    void setBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }
    AnalyticsBackend* backend() const { return backend_.get(); }
    void setLog(Log* log) { log_ = log; } // where a stray name is reported; may be null

    void logEvent(const std::string& name);
    int count(const std::string& name) const;
    const std::vector<std::string>& events() const { return events_; }
    // The events sent so far whose names are not in the catalogue, in the order sent.
    const std::vector<std::string>& strays() const { return strays_; }

private:
    std::unique_ptr<AnalyticsBackend> backend_;
    Log* log_ = nullptr;
    std::vector<std::string> events_;
    std::vector<std::string> strays_;
};

} // namespace gk
