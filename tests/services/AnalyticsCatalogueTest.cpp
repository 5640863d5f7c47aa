// The analytics events are a contract with whoever reads the reports: exactly these twelve names,
// letter for letter, each sent from its own operation. Every call that sends an event in the
// game's code must name one of them as a literal. At run time the engine checks every name sent
// against the catalogue the game registers, and the scenario runner fails a run that sent another.

#include "engine/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Each event with the file of the component that sends it and the function it is sent from.
struct Sender {
    const char* file;
    const char* function; // Class::method as defined in the file
};
const std::map<std::string, Sender> kCatalogue = {
    {"StartGame", {"progress/MenuController.cpp", "MenuController::StartGame"}},
    {"MoreGames", {"progress/MenuController.cpp", "MenuController::MoreGames"}},
    {"Multiplayer", {"progress/MultiplayerSoon.cpp", "MultiplayerSoon::MultiplayerToast"}},
    {"RateFromPause", {"progress/PuseControl.cpp", "PuseControl::rateUs"}},
    {"InmenuFromDie", {"player/DieManager.cpp", "DieManager::menu"}},
    {"TakedDinamite", {"puzzles/Pickup.cpp", "Pickup::take"}},
    {"OpenDoorCOde", {"puzzles/CodeDoor.cpp", "CodeDoor::OpenButton"}},
    {"RateFromTrigger", {"areas/GarageTrigger.cpp", "GarageTrigger::rate"}},
    // Sent once, when the win panel first shows: its start runs at its first activation.
    {"UserWin", {"areas/FinalPanel.cpp", "FinalPanel::start"}},
    {"ExitFromGameFromFinal", {"areas/FinalPanel.cpp", "FinalPanel::Exit"}},
    {"BackFromFinalInMenu", {"areas/FinalPanel.cpp", "FinalPanel::menu"}},
    {"RateFromFinal", {"areas/FinalPanel.cpp", "FinalPanel::rate"}}};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The body of the function defined as `void Class::method(...) {...}` in `source`, braces
// matched; empty when the file does not define it.
std::string functionBody(const std::string& source, const std::string& function) {
    // Names are identifiers and "::", which a regular expression takes as they are.
    std::regex head("\\b" + function + R"(\s*\([^)]*\)\s*(const\s*)?\{)");
    std::smatch m;
    if (!std::regex_search(source, m, head)) return {};
    size_t open = static_cast<size_t>(m.position(0) + m.length(0)) - 1;
    int depth = 0;
    for (size_t i = open; i < source.size(); ++i) {
        if (source[i] == '{') ++depth;
        if (source[i] == '}' && --depth == 0) return source.substr(open, i - open + 1);
    }
    return {};
}

TEST(AnalyticsCatalogue, IsTheOneTheGameRegisters) {
    std::set<std::string> registered(gk::analyticsCatalogue().begin(), gk::analyticsCatalogue().end());
    std::set<std::string> listed;
    for (const auto& entry : kCatalogue) listed.insert(entry.first);
    EXPECT_EQ(registered, listed);
    EXPECT_EQ(gk::analyticsCatalogue().size(), registered.size()) << "a name registered twice";
}

TEST(AnalyticsCatalogue, GameSendsOnlyCatalogueNamesAsLiterals) {
    namespace fs = std::filesystem;
    std::regex call(R"(logEvent\s*\(([^)]*)\))");
    std::regex literal(R"re(^\s*"([^"]*)"\s*$)re");
    int calls = 0;
    for (const char* dir : {"progress", "player", "monsters", "puzzles", "areas", "services", "app"}) {
        fs::path root = fs::path(GORRAK_SOURCE) / dir;
        ASSERT_TRUE(fs::exists(root)) << root;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::string s = readFile(entry.path());
            for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
                std::smatch name;
                std::string argument = (*it)[1];
                ASSERT_TRUE(std::regex_match(argument, name, literal))
                    << entry.path() << ": an event must be named by a literal, found " << argument;
                EXPECT_TRUE(kCatalogue.count(name[1]))
                    << entry.path() << ": \"" << name[1] << "\" is not an event of ours";
                ++calls;
            }
        }
    }
    EXPECT_GE(calls, static_cast<int>(kCatalogue.size())) << "the search found fewer sends than events";
}

TEST(AnalyticsCatalogue, EachEventIsSentFromItsOperation) {
    for (const auto& [event, sender] : kCatalogue) {
        std::filesystem::path path = std::filesystem::path(GORRAK_SOURCE) / sender.file;
        std::string body = functionBody(readFile(path), sender.function);
        ASSERT_FALSE(body.empty()) << sender.file << " defines no " << sender.function;
        EXPECT_NE(body.find("logEvent(\"" + event + "\")"), std::string::npos)
            << "\"" << event << "\" is not sent by " << sender.function;
    }
}

// Each event is seen at its milestone by some scenario, so a sender that stops sending (or sends
// at the wrong moment) fails a test and not just a report nobody reads.
TEST(AnalyticsCatalogue, EveryEventIsExpectedBySomeScenario) {
    namespace fs = std::filesystem;
    std::set<std::string> expected;
    std::regex line(R"((?:expect|until) event (\S+))");
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GORRAK_SOURCE) / "tests" / "scenarios")) {
        if (entry.path().extension() != ".scn") continue;
        std::string s = readFile(entry.path());
        for (auto it = std::sregex_iterator(s.begin(), s.end(), line); it != std::sregex_iterator(); ++it)
            expected.insert((*it)[1]);
    }
    for (const auto& entry : kCatalogue)
        EXPECT_TRUE(expected.count(entry.first)) << "no scenario expects \"" << entry.first << "\"";
}

} // namespace
