// Prints the page of facts: `facts_page > docs/progress.md`.
#include "tools/facts_page/FactsPage.h"

#include <iostream>

int main() {
    std::cout << gk::factsPage();
    return std::cout ? 0 : 1;
}
