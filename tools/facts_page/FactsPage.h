#pragma once
// The page of what the game remembers (docs/progress.md), made from the table of facts and the
// hint line's route, so the page says what the code does.

#include <string>

namespace gk {

std::string factsPage();

} // namespace gk
