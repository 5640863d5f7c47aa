// Prints the page of facts (`facts_page > docs/progress.md`), or with --initial each run flag's
// initial value.
#include "tools/facts_page/FactsPage.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--initial") != 0)) {
        std::cerr << "usage: facts_page [--initial]\n";
        return 2;
    }
    std::cout << (argc == 2 ? gk::runFlagDefaults() : gk::factsPage());
    return std::cout ? 0 : 1;
}
