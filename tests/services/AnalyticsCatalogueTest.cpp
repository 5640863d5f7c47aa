// The analytics events are a contract with whoever reads the reports: exactly these twelve names,
// letter for letter. At run time the engine checks every name sent against the catalogue the game
// registers, and the scenario runner fails a run that sent another. When each one is sent is
// played by the scenarios: each expects its event not yet sent just before the press (or the
// take, or the win) that sends it, and sent once right after.

#include "engine/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Each event with the scenario that plays its moment.
const std::map<std::string, std::string> kCatalogue = {{"StartGame", "menu_default_layout"},
                                                       {"MoreGames", "menu_more_games"},
                                                       {"Multiplayer", "menu_multiplayer_notice"},
                                                       {"RateFromPause", "pause_menu_and_rate"},
                                                       {"InmenuFromDie", "die_menu_and_quit"},
                                                       {"TakedDinamite", "rate_prompt_after_dinamite"},
                                                       {"OpenDoorCOde", "door_any_collider"},
                                                       {"RateFromTrigger", "rate_prompt_after_dinamite"},
                                                       {"UserWin", "wheels_and_car"},
                                                       {"ExitFromGameFromFinal", "garage_route"},
                                                       {"BackFromFinalInMenu", "wheels_and_car"},
                                                       {"RateFromFinal", "garage_route"}};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyticsCatalogue, IsTheOneTheGameRegisters) {
    std::set<std::string> registered(gk::analyticsCatalogue().begin(), gk::analyticsCatalogue().end());
    std::set<std::string> listed;
    for (const auto& entry : kCatalogue) listed.insert(entry.first);
    EXPECT_EQ(registered, listed);
    EXPECT_EQ(gk::analyticsCatalogue().size(), registered.size()) << "a name registered twice";
}

// The scenario of each event expects it unsent, then sent once, so a sender that stops sending,
// sends early or sends twice fails a test and not just a report nobody reads.
TEST(AnalyticsCatalogue, EachEventsScenarioSeesItSentAtItsMoment) {
    for (const auto& [event, scenario] : kCatalogue) {
        std::filesystem::path path = std::filesystem::path(GORRAK_SOURCE) / "tests" / "scenarios" / (scenario + ".scn");
        std::string text = readFile(path);
        ASSERT_FALSE(text.empty()) << path;
        std::smatch before;
        ASSERT_TRUE(std::regex_search(text, before, std::regex("\nexpect event " + event + " 0\n")))
            << scenario << " does not expect " << event << " unsent before its moment";
        std::string after = before.suffix();
        EXPECT_TRUE(std::regex_search(after, std::regex("\n(expect|until) event " + event + " 1\\b")))
            << scenario << " does not expect " << event << " sent once after its moment";
    }
}

} // namespace
