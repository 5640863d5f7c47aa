#pragma once
// Playing, or running a scenario, in a real window.

#include "app/Options.h"

#include <string>

namespace gk {

// Returns the process exit code.
int runWindow(const Options& options, const std::string& dataDir);

} // namespace gk
