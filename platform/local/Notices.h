#pragma once
// Short notices: in a window an on-screen box for about two seconds, headless a log line.

#include "engine/Services.h"

namespace gk {

class Engine;

class ScreenNotices final : public NoticeService {
public:
    explicit ScreenNotices(Engine& engine, bool onScreen) : engine_(engine), onScreen_(onScreen) {}
    bool showShort(const std::string& text) override;

    static constexpr float kShortSeconds = 2.0f;

private:
    Engine& engine_;
    bool onScreen_;
};

} // namespace gk
