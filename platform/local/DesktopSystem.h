#pragma once
// The desktop's operating-system services: web pages open in the user's browser through
// xdg-open, started directly (no shell), so an address is never read as a command.

#include "engine/Log.h"
#include "engine/Services.h"

namespace gk {

class DesktopSystem final : public SystemServices {
public:
    explicit DesktopSystem(Log& log) : log_(log) {}
    void openUrl(const std::string& url) override;
    void quit() override {}

private:
    Log& log_;
};

} // namespace gk
