#include "platform/local/Notices.h"

#include "engine/Engine.h"

namespace gk {

bool ScreenNotices::showShort(const std::string& text) {
    engine_.log().info("notice: " + text);
    // The engine's main loop draws it; posting keeps the caller's frame undisturbed, as a
    // phone's own notice would be shown by its interface thread.
    if (onScreen_) engine_.post([this, text] { engine_.showNotice(text, kShortSeconds); });
    return true;
}

} // namespace gk
