// The analytics events are a contract with whoever reads the reports: exactly these twelve names,
// letter for letter. Every call that sends an event in the game's code must name one of them as a
// literal, and each of them must be sent somewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Each event with the file of the component that sends it and the operation it is sent from.
struct Sender {
    const char* file;
    const char* operation;
};
const std::map<std::string, Sender> kCatalogue = {
    {"StartGame", {"progress/MenuController.cpp", "StartGame"}},
    {"MoreGames", {"progress/MenuController.cpp", "MoreGames"}},
    {"Multiplayer", {"progress/MultiplayerSoon.cpp", "MultiplayerToast"}},
    {"RateFromPause", {"progress/PuseControl.cpp", "rateUs"}},
    {"InmenuFromDie", {"player/DieManager.cpp", "menu"}},
    {"TakedDinamite", {"puzzles/DinamiteItem.cpp", "TakeKey"}},
    {"OpenDoorCOde", {"puzzles/CodeDoor.cpp", "OpenButton"}},
    {"RateFromTrigger", {"areas/GarageTrigger.cpp", "rate"}},
    {"UserWin", {"areas/FinalPanel.cpp", "FinalPanel"}},
    {"ExitFromGameFromFinal", {"areas/FinalPanel.cpp", "Exit"}},
    {"BackFromFinalInMenu", {"areas/FinalPanel.cpp", "menu"}},
    {"RateFromFinal", {"areas/FinalPanel.cpp", "rate"}}};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

namespace {

TEST(AnalyticsCatalogue, GameSendsOnlyCatalogueNamesAsLiterals) {
    namespace fs = std::filesystem;
    std::regex call(R"(logEvent\s*\(([^)]*)\))");
    std::regex literal(R"re(^\s*"([^"]*)"\s*$)re");
    std::map<std::string, std::set<std::string>> sent;  // event -> files sending it
    for (const char* dir : {"progress", "player", "monsters", "puzzles", "areas", "services", "app"}) {
        fs::path root = fs::path(GORRAK_SOURCE) / dir;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::string s = readFile(entry.path());
            for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it) {
                std::smatch name;
                std::string argument = (*it)[1];
                ASSERT_TRUE(std::regex_match(argument, name, literal))
                    << entry.path() << ": an event must be named by a literal, found " << argument;
                EXPECT_TRUE(kCatalogue.count(name[1])) << entry.path() << ": \"" << name[1] << "\" is not an event of ours";
                sent[name[1]].insert(fs::relative(entry.path(), GORRAK_SOURCE).generic_string());
            }
        }
    }
    // Once its operation is in the game, each event is sent from its component.
    for (const auto& [event, sender] : kCatalogue) {
        fs::path path = fs::path(GORRAK_SOURCE) / sender.file;
        if (!fs::exists(path)) continue;
        std::string handler = std::string("\"") + sender.operation + "\"";
        if (readFile(path).find(handler) == std::string::npos) continue;  // not built yet
        EXPECT_TRUE(sent[event].count(sender.file)) << "\"" << event << "\" is not sent by " << sender.file;
    }
}

} // namespace
