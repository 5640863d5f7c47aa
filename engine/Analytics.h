#pragma once
// The game's analytics: every event is recorded (tests and the state dump read them back) and
// handed to the backend when there is one.
//
// The names a game may send are a contract with whoever reads the reports, so the game registers
// its catalogue once (`registerAnalyticsCatalogue`, at static initialisation). A name outside it
// is still sent, since losing a report helps nobody, but it is logged as an error and kept among
// the strays, which the scenario runner fails a run on.

#include "engine/Services.h"

#include <functional>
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
    using Post = std::function<void(std::function<void()>)>;
    void setBackend(std::unique_ptr<AnalyticsBackend> backend) { backend_ = std::move(backend); }
    void setLog(Log* log) { log_ = log; } // where a stray name is reported; may be null
    // How a report from the service's threads reaches the main loop (the engine's `post`).
    void setPost(Post post) { post_ = std::move(post); }

    // Whether a service is there to send the events to (they are recorded either way).
    bool hasService() const { return backend_ != nullptr; }
    // Asks the service to check what it needs; `done` gets the status text ("Available" when all
    // is there) on the main loop, at the start of a frame. False, and no call, without a service.
    bool checkDependencies(std::function<void(const std::string& status)> done);

    void logEvent(const std::string& name);
    int count(const std::string& name) const;
    const std::vector<std::string>& events() const { return events_; }
    // The events sent so far whose names are not in the catalogue, in the order sent.
    const std::vector<std::string>& strays() const { return strays_; }

private:
    std::unique_ptr<AnalyticsBackend> backend_;
    Log* log_ = nullptr;
    Post post_;
    std::vector<std::string> events_;
    std::vector<std::string> strays_;
};

} // namespace gk
