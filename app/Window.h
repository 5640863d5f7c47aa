#pragma once
// Playing, or running a scenario, in a real window.

#include "app/Options.h"

#include <string>

namespace gk {

class Engine;

// Returns the process exit code.
int runWindow(const Options& options, const std::string& dataDir);

// Going to the background pauses the sound and writes the settings; coming back restores the
// sound as the game had it.
void followFocus(Engine& engine, bool background, bool foreground);

} // namespace gk
