// Where a save folder can be: behind symbolic links (a home folder moved to another disk and
// linked back), at the end of a path longer than SQLite's own limit, or too long for the system.
#include "platform/store_sqlite/SqliteStoreBackend.h"

#include "engine/SettingsStore.h"
#include "tests/platform/store_sqlite/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace gk {
namespace {

using namespace store_test;

// A folder name of `length` characters.
std::string part(size_t length, char c) { return std::string(length, c); }

// `base` followed by folders of at most 200 characters until the whole path is `length` long.
std::string longPath(const std::string& base, size_t length) {
    std::string path = base;
    for (char c = 'a'; path.size() < length; ++c)
        path += "/" + part(std::min<size_t>(200, length - path.size() - 1), c);
    return path;
}

struct SaveAt {
    const char* name;
    // Makes what the case needs under `root` and returns the save folder as the game is given it.
    std::string (*make)(const std::string& root);
};

void PrintTo(const SaveAt& c, std::ostream* out) { *out << c.name; }

const SaveAt kPlaces[] = {
    {"TheSaveFolderIsALink",
     [](const std::string& root) {
         fs::create_directories(root + "/disk/gorrak");
         fs::create_directory_symlink(root + "/disk/gorrak", root + "/gorrak");
         return root + "/gorrak";
     }},
    {"AParentIsALink", // XDG_DATA_HOME or HOME moved to another disk
     [](const std::string& root) {
         fs::create_directories(root + "/disk/home");
         fs::create_directory_symlink(root + "/disk/home", root + "/home");
         return root + "/home/.local/share/gorrak";
     }},
    {"ALinkToALinkWithARelativeTarget",
     [](const std::string& root) {
         fs::create_directories(root + "/disk/data");
         fs::create_directory_symlink("disk/data", root + "/data");
         fs::create_directory_symlink("data", root + "/again");
         return root + "/again/gorrak";
     }},
    {"A500CharacterPath", [](const std::string& root) { return longPath(root, 500); }},
    {"A4000CharacterPathBehindALink",
     [](const std::string& root) {
         fs::create_directories(root + "/disk");
         fs::create_directory_symlink(root + "/disk", root + "/link");
         return longPath(root + "/link", 4000);
     }},
};

class SqliteStoreBackendPath : public testing::TestWithParam<SaveAt> {};

TEST_P(SqliteStoreBackendPath, KeepsTheSaveThroughARestart) {
    TempDir dir;
    const std::string save = GetParam().make(dir.path());
    {
        SettingsStore store(openSqliteStore(save), failOnNews);
        store.setText("redKey", "true");
        store.setInt("wheels_count", 2);
        store.flush();
        store.setText("carKey", "true");
        store.flush(true); // quit
    }
    SettingsStore again(openSqliteStore(save), failOnNews);
    EXPECT_EQ(again.getText("redKey"), "true");
    EXPECT_EQ(again.getInt("wheels_count"), 2);
    EXPECT_EQ(again.getText("carKey"), "true");
    EXPECT_TRUE(fs::is_regular_file(save + "/settings.db"));
    EXPECT_FALSE(fs::is_symlink(save + "/settings.db"));
}

INSTANTIATE_TEST_SUITE_P(Places, SqliteStoreBackendPath, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStoreBackend, APathTooLongForTheSystemSaysSo) {
    TempDir dir;
    const std::string save = longPath(dir.path(), 4200);
    std::vector<std::string> reasons;
    SettingsStore store(openSqliteStore(save), [&](const StoreNews& news) {
        if (news.kind == StoreNews::Unsaved) reasons.push_back(news.reason);
    });
    store.setText("redKey", "true");
    store.flush(true);
    EXPECT_EQ(reasons, std::vector<std::string>{"the save folder's path is too long"});
    EXPECT_EQ(store.getText("redKey"), "true") << "the game plays on in memory";
}

TEST(SqliteStoreBackend, StillRefusesALinkInPlaceOfTheFileBehindALinkedFolder) {
    TempDir dir;
    fs::create_directories(dir.file("disk/gorrak"));
    fs::create_directory_symlink(dir.file("disk/gorrak"), dir.file("gorrak"));
    writeBytes(dir.file("elsewhere"), "not the game's");
    fs::create_symlink(dir.file("elsewhere"), dir.file("disk/gorrak/settings.db"));

    SqliteStoreBackend backend(dir.file("gorrak/settings.db"));
    StoreReport report;
    backend.loadAll(report);
    EXPECT_EQ(report.unsaved, "the save file is a link to another file");
    EXPECT_TRUE(holdsBytes(dir.file("elsewhere"), "not the game's"));
}

} // namespace
} // namespace gk
