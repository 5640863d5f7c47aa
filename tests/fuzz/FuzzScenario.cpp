// Fuzz target: any bytes as a scenario script. Reading it must either accept every line or refuse
// one with an error naming its line.

#include "app/Scenario.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<gk::ScenarioLine> lines;
    std::string error;
    bool ok = gk::parseScenario(text, lines, error);
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    for (const auto& line : lines)
        if (line.words.empty()) std::abort(); // an empty line is never a command
    return 0;
}
