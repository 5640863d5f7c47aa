/*
 * Counts exact "label:hook" entries in the shared log, and registers Probe during static
 * initialisation, before main runs.
 */
#include "tests/support/Probe.h"

#include "engine/Registry.h"

#include <algorithm>

namespace gk::test {

int Probe::count(const std::string& call) { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

[[maybe_unused]] static const bool registered = Registry::get().add<Probe>("Probe");

} // namespace gk::test
