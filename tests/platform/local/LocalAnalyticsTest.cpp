// The analytics file in the save folder: appended to when it is the game's own regular file, and
// never through a link or into a FIFO (which would hang the game on the open).
#include "platform/local/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>

namespace gk {
namespace {

namespace fs = std::filesystem;

// Owns a fresh temporary directory for one test and deletes it with everything inside when the
// test ends, even after a failed ASSERT has returned early.
class SaveFolder {
public:
    SaveFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
        // `path` is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "gorrak-analytics-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~SaveFolder() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Reads the file's bytes unchanged; a file that cannot be opened reads as an empty string.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LocalAnalytics, AppendsALineAnEventToItsOwnFile) {
    SaveFolder save;
    Log log;
    LocalAnalytics analytics(save.path.string(), log);
    analytics.logEvent("StartGame");
    analytics.logEvent("UserWin");
    // `analytics` is still alive here, so each line must have reached the file by the time
    // logEvent returns, not when the object is destroyed.
    std::string lines = contents(save.path / "analytics.jsonl");
    EXPECT_NE(lines.find("\"event\":\"StartGame\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"event\":\"UserWin\""), std::string::npos) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

// `make` puts something other than a regular file at `file`; the two link cases point it at
// `elsewhere`, the others leave that unused.
struct Foreign {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& elsewhere);
};

void PrintTo(const Foreign& c, std::ostream* out) { *out << c.name; }

const Foreign kForeign[] = {
    {"LinkToAFile",
     [](const fs::path& file, const fs::path& elsewhere) {
         // The temporary stream closes at the end of this statement, so the text is on disk before
         // the link is made.
         std::ofstream(elsewhere) << "not the game's";
         fs::create_symlink(elsewhere, file);
     }},
    {"LinkToNothing", [](const fs::path& file, const fs::path& elsewhere) { fs::create_symlink(elsewhere, file); }},
    {"Fifo", [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"Folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
};

class LocalAnalyticsForeign : public testing::TestWithParam<Foreign> {};

TEST_P(LocalAnalyticsForeign, WritesNothingAndSaysSoOnce) {
    SaveFolder save;
    const fs::path file = save.path / "analytics.jsonl";
    const fs::path elsewhere = save.path / "elsewhere";
    GetParam().make(file, elsewhere);
    // True for LinkToAFile alone. It is taken before logging so that the checks below can tell a
    // target that was there from one created through the link.
    const bool hadTarget = fs::exists(elsewhere);
    Log log;
    LocalAnalytics analytics(save.path.string(), log);
    analytics.logEvent("StartGame");
    analytics.logEvent("UserWin");
    EXPECT_EQ(hadTarget ? contents(elsewhere) : std::string(), hadTarget ? "not the game's" : "");
    EXPECT_EQ(fs::exists(elsewhere), hadTarget) << "the link's target was made";
    // Two events are logged, so a count of one shows that the second failure is not reported
    // again.
    int warnings = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Warning && line.text.find("cannot append") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains("analytics event UserWin")) << "the event is still logged";
}

INSTANTIATE_TEST_SUITE_P(Files, LocalAnalyticsForeign, testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gk
