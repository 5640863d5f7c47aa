/*
 * Holds the checked-in page to the text generated from the facts, as a whole and then name by
 * name.
 */
#include "tools/facts_page/FactsPage.h"

#include "state/Facts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened reads as empty, so the comparison below fails as for a stale page.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The page is made from the table: a fact changed in the code and not on the page fails here.
TEST(FactsPage, DocsProgressIsThePageTheTableMakes) {
    std::string page = read(std::string(GORRAK_SOURCE) + "/docs/progress.md");
    EXPECT_TRUE(page == gk::factsPage()) << "docs/progress.md is stale: run "
                                            "build/tools/facts_page/facts_page > docs/progress.md";
}

TEST(FactsPage, NamesEveryFact) {
    std::string page = gk::factsPage();
    for (const gk::Fact* fact : gk::allFacts()) {
        // A name with ".." is cut there, as the page closes the quote before the dots: a1..a4 is
        // looked for as "a1".
        std::string name = fact->info().name;
        std::string shown = fact->info().kind == gk::FactKind::RunFlag ? "`" + name + "`"
                                                                       : "\"" + name.substr(0, name.find("..")) + "\"";
        EXPECT_NE(page.find("| " + shown), std::string::npos) << name;
    }
}
