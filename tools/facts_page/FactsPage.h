#pragma once
// The page of what the game remembers (docs/progress.md), made from the table of facts and the
// hint line's route, so the page says what the code does.

#include <string>

namespace gk {

std::string factsPage();
// Each run flag's scene name and initial value as the table writes it, a line each
// ("DoorScript.doorKey false"), for the check of a fresh run's dump.
std::string runFlagDefaults();

} // namespace gk
