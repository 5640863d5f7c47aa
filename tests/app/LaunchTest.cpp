// Where the game keeps its save when not told: the XDG rules, and no save at all without a home.
#include "app/Launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace gk {
namespace {

// Sets or unsets an environment variable for the life of the scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct SaveDirCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    const char* dir;  // the save folder; "" for none
    const char* note; // what the player or the log is told; "" for nothing
};

void PrintTo(const SaveDirCase& c, std::ostream* out) { *out << c.name; }

const SaveDirCase kCases[] = {
    {"XdgDataHome", "/data/ana", "/home/ana", "/data/ana/gorrak", ""},
    {"Home", std::nullopt, "/home/ana", "/home/ana/.local/share/gorrak", ""},
    {"EmptyXdgDataHome", "", "/home/ana", "/home/ana/.local/share/gorrak", ""},
    {"RelativeXdgDataHomeIsIgnored", "data", "/home/ana", "/home/ana/.local/share/gorrak",
     "XDG_DATA_HOME is not an absolute path; ignored"},
    {"NoHome", std::nullopt, std::nullopt, "", "there is no home folder to keep it in (HOME is not set to a folder)"},
    {"EmptyHome", std::nullopt, "", "", "there is no home folder to keep it in (HOME is not set to a folder)"},
    {"RelativeHome", "data", "ana", "", "there is no home folder to keep it in (HOME is not set to a folder)"},
};

class DefaultSaveDir : public testing::TestWithParam<SaveDirCase> {};

TEST_P(DefaultSaveDir, FollowsTheXdgRules) {
    const SaveDirCase& c = GetParam();
    EnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvVar home("HOME", c.home);
    std::string note;
    EXPECT_EQ(defaultSaveDir(&note), c.dir);
    EXPECT_EQ(note, c.note);
}

INSTANTIATE_TEST_SUITE_P(Environments, DefaultSaveDir, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gk
