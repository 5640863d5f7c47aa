#pragma once
// The services outside the engine proper that the game talks to: analytics, the short on-screen
// notice, and the operating system (opening a web page, quitting). The platform provides them;
// headless runs log what they would do.

#include <functional>
#include <string>

namespace gk {

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Sends one named event; nothing is returned and nothing is awaited.
    virtual void logEvent(const std::string& name) = 0;
    // Checks (and where it can, repairs) what the service needs; `done` receives the status text
    // ("Available" on success), possibly on another thread.
    virtual void checkDependencies(std::function<void(const std::string& status)> done) = 0;
};

class NoticeService {
public:
    virtual ~NoticeService() = default;
    // Shows `text` for a short while (about two seconds). Returns false when there is nowhere
    // to show it (no activity, no screen): nothing is shown then.
    virtual bool showShort(const std::string& text) = 0;
};

class SystemServices {
public:
    virtual ~SystemServices() = default;
    // Opens an http or https address in the browser; the engine has checked the scheme.
    // `failed` is called, possibly on another thread, when no browser could show it.
    virtual void openUrl(const std::string& url, std::function<void()> failed) = 0;
    virtual void quit() = 0;
};

} // namespace gk
