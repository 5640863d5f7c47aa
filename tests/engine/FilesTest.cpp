// The one reader of the game's own files: what stands in place of a file is refused by its
// kind before anything can block on it, and a file over its limit by its size.

#include "engine/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace gk {
namespace {

namespace fs = std::filesystem;

TEST(Files, ReadOnlyRegularFilesWithinTheirLimit) {
    // The process id keeps two runs of the tests at once out of each other's folder.
    const fs::path dir = fs::path(testing::TempDir()) / ("files-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which closes it, so the 15
    // bytes are on disk before anything reads them.
    std::ofstream(dir / "small.json") << "{\"objects\": []}";
    std::ofstream(dir / "empty.json");
    std::ofstream(dir / "large.nav") << "x";
    fs::resize_file(dir / "large.nav", 1ull << 30); // sparse
    fs::create_directory(dir / "folder.json");
    // Opening a FIFO to read normally waits for a writer, and none ever comes here. A reader that
    // opened first and asked the kind afterwards would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.json", dir / "link-to-fifo.json");
    fs::create_symlink(dir / "small.json", dir / "link-to-file.json");
    struct Case {
        fs::path path;
        FileRead read;
        const char* says;
        std::size_t size;
    };
    // A path that goes on below a plain file counts as missing, just like a name that isn't there.
    // Links are judged by what they lead to.
    const Case cases[] = {
        {dir / "small.json", FileRead::Ok, "", 15},
        {dir / "empty.json", FileRead::Ok, "", 0},
        {dir / "link-to-file.json", FileRead::Ok, "", 15},
        {dir / "missing.json", FileRead::Missing, "does not exist", 0},
        {dir / "small.json" / "under-a-file", FileRead::Missing, "does not exist", 0},
        {dir / "folder.json", FileRead::NotRegular, "is a folder, not a file", 0},
        {dir / "fifo.json", FileRead::NotRegular, "is a FIFO, not a file", 0},
        {dir / "link-to-fifo.json", FileRead::NotRegular, "is a FIFO, not a file", 0},
        {"/dev/zero", FileRead::NotRegular, "is not a regular file", 0},
        {dir / "large.nav", FileRead::TooLarge, "is larger than 1 MiB", 0},
    };
    for (const Case& c : cases) {
        // The output starts out filled, so the expected size of 0 shows that a refused read also
        // empties what the caller passed in.
        std::string out = "left over", why;
        EXPECT_EQ(readRegularFile(c.path.string(), 1u << 20, out, why), c.read) << c.path;
        EXPECT_EQ(why, c.says) << c.path;
        EXPECT_EQ(out.size(), c.size) << c.path;
    }
    std::string out, why;
    // The limit is inclusive: the file has 15 bytes, so 14 refuses it and 15 reads it whole.
    EXPECT_EQ(readRegularFile((dir / "small.json").string(), 14, out, why), FileRead::TooLarge) << "one byte over";
    EXPECT_EQ(readRegularFile((dir / "small.json").string(), 15, out, why), FileRead::Ok) << "at the limit";
    EXPECT_EQ(out, "{\"objects\": []}");
    fs::remove_all(dir);
}

TEST(Files, PathsStayInsideTheirFolder) {
    // Two dots count only as a whole step of the path, so "..hidden" and "b..c" pass. "prefabs/.."
    // is refused although it would lead back to the folder itself.
    const std::pair<const char*, bool> paths[] = {
        {"Village.json", true},
        {"prefabs/House.json", true},
        {"prefabs/./House.json", true},
        {"..hidden/x.json", true},
        {"a/b..c/d.json", true},
        {"", false},
        {"/etc/hostname", false},
        {"../Menu.json", false},
        {"prefabs/../../etc/hostname", false},
        {"prefabs/..", false},
        {"..", false},
    };
    for (const auto& [path, inside] : paths) EXPECT_EQ(staysInside(path), inside) << path;
}

} // namespace
} // namespace gk
