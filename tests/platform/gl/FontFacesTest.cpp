/*
 * Checks that FontFaces keeps a bounded number of text sizes open, holds no descriptor on the font
 * file and does not grow the process over time. It looks from outside, through /proc, as well as
 * through the class itself. The fixture finds an installed font and starts SDL_ttf around each
 * test, skipping where there is no font; the last test feeds in paths that are no font files.
 */
#include "platform/gl/FontFaces.h"
#include "platform/gl/TextCache.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

namespace gk {
namespace {

// Descriptors of this process open on `path`.
int descriptorsOn(const std::string& path) {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    while (dirent* e = readdir(dir)) {
        // readlink writes no terminator; the zeroed buffer, with its last byte held back from the
        // call, supplies it.
        char target[PATH_MAX] = {};
        std::string link = std::string("/proc/self/fd/") + e->d_name;
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && path == target) ++count;
    }
    closedir(dir);
    return count;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    // The number follows the six characters of the label; stol skips the blanks before it and
    // stops at the unit after it.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

class FontFacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = findFont("");
        if (path_.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, where TTF_Init was not reached. Each test's
        // FontFaces is a local and so is destroyed before this call.
        if (!path_.empty()) TTF_Quit();
    }
    std::string path_;
};

// Resizing the window asks for a new text size each time: sizes beyond the bound are closed, and
// the file itself is never held open.
TEST_F(FontFacesTest, ManySizesKeepNoDescriptorAndABoundedSetOpen) {
    FontFaces faces;
    std::string error;
    ASSERT_TRUE(faces.add(0, path_, error)) << error;
    for (int size = 8; size < 8 + 201; ++size) ASSERT_NE(faces.font(0, size), nullptr) << size;
    EXPECT_EQ(descriptorsOn(path_), 0);
    EXPECT_LE(faces.openSizes(), FontFaces::kMaxOpenSizes);
}

TEST_F(FontFacesTest, ASizeInUseIsKeptAndTheLeastUsedGoes) {
    FontFaces faces;
    std::string error;
    ASSERT_TRUE(faces.add(0, path_, error)) << error;
    TTF_Font* often = faces.font(0, 24);
    for (int size = 30; size < 30 + 40; ++size) {
        ASSERT_NE(faces.font(0, size), nullptr);
        // Asking for size 24 after each new size keeps it recently used, and an unchanged pointer
        // shows it was not closed.
        ASSERT_EQ(faces.font(0, 24), often) << "the size used every time was closed at " << size;
    }
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(often, "GORRAK", &w, &h), 0);
    EXPECT_GT(w, 0);
}

// Opening and closing sizes for a long while must not grow the process.
TEST_F(FontFacesTest, CyclingThroughSizesKeepsMemoryFlat) {
    FontFaces faces;
    std::string error;
    ASSERT_TRUE(faces.add(0, path_, error)) << error;
    auto cycle = [&] {
        for (int size = 8; size < 8 + 100; ++size) TTF_SizeUTF8(faces.font(0, size), "The torch", nullptr, nullptr);
    };
    for (int i = 0; i < 3; ++i) cycle(); // warm up the allocator
    long before = residentKiB();
    for (int i = 0; i < 20; ++i) cycle();
    // The limit of 4 MiB allows about 2 KiB for each of the 2,000 requests.
    EXPECT_LT(residentKiB() - before, 4 * 1024) << "KiB grown over 2,000 sizes";
}

TEST_F(FontFacesTest, AFolderOrAFifoIsNoFontFile) {
    FontFaces faces;
    std::string error;
    EXPECT_FALSE(faces.add(0, "/tmp", error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    std::string fifo = testing::TempDir() + "font-fifo-" + std::to_string(getpid());
    // Opening a FIFO for reading blocks until a writer appears, so add() has to refuse it without
    // such an open or the test would hang. The process id in the name keeps parallel runs apart.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(faces.add(0, fifo, error));
    EXPECT_NE(error.find("FIFO"), std::string::npos) << error;
    unlink(fifo.c_str());
    EXPECT_EQ(faces.font(0, 24), nullptr);
}

} // namespace
} // namespace gk
