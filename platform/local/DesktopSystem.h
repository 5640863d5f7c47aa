#pragma once
// The desktop's operating-system services: web pages open in the user's browser through
// xdg-open, started directly (no shell), so an address is never read as a command. When the
// opener cannot start, or ends saying it found nothing to open the page with, the caller hears.

#include "engine/Log.h"
#include "engine/Services.h"

#include <memory>
#include <mutex>

namespace gk {

class DesktopSystem final : public SystemServices {
public:
    explicit DesktopSystem(Log& log) : log_(log), alive_(std::make_shared<Alive>()) {}
    ~DesktopSystem() override;
    void openUrl(const std::string& url, std::function<void()> failed) override;
    void quit() override {}

private:
    // An opener still running when the game ends must not call into it: its thread asks here.
    struct Alive {
        std::mutex mutex;
        bool alive = true;
    };

    Log& log_;
    std::shared_ptr<Alive> alive_;
};

} // namespace gk
