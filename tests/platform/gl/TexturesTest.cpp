#include "platform/gl/Textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gk {
namespace {

// Adds up the red, green and blue differences and ignores alpha, so the result runs from 0 to 765.
int channelStep(const Pixels& im, int x0, int y0, int x1, int y1) {
    int sum = 0;
    for (int k = 0; k < 3; ++k) {
        sum += std::abs(im.rgba[static_cast<size_t>((y0 * im.width + x0) * 4 + k)] -
                        im.rgba[static_cast<size_t>((y1 * im.width + x1) * 4 + k)]);
    }
    return sum;
}

// The step across the wrap must look like some step inside the texture (a plank gap or a row of
// slates may fall there), never larger than any: otherwise repeats show as seams.
TEST(Textures, TileSurfaceTexturesWithoutSeams) {
    for (const char* name : {"noise", "wood", "brick", "grass", "dirt", "stone", "roof", "metal", "plaster", "tiles",
                             "earth", "asphalt"}) {
        Pixels im = generatePixels(name);
        ASSERT_EQ(im.width, 256) << name;
        ASSERT_EQ(im.rgba.size(), static_cast<size_t>(im.width * im.height * 4)) << name;
        const int n = im.width;
        std::vector<double> columnSteps(static_cast<size_t>(n)), rowSteps(static_cast<size_t>(n));
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                int next = (b + 1) % n;
                columnSteps[static_cast<size_t>(b)] += channelStep(im, b, a, next, a);
                rowSteps[static_cast<size_t>(b)] += channelStep(im, a, b, a, next);
            }
        }
        // Index n - 1 is the step from the last column (row) back to the first.
        double widestColumn = *std::max_element(columnSteps.begin(), columnSteps.end() - 1);
        double widestRow = *std::max_element(rowSteps.begin(), rowSteps.end() - 1);
        EXPECT_LE(columnSteps.back(), 1.25 * widestColumn + 1.0) << name;
        EXPECT_LE(rowSteps.back(), 1.25 * widestRow + 1.0) << name;
    }
}

TEST(Textures, FlattenTilingPatternsToTheirMeanLight) {
    // Black and white average to half the light, which sRGB stores as 188, not 128.
    Pixels half = meanColour(Pixels{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}});
    ASSERT_EQ(half.width, 1);
    EXPECT_EQ(half.rgba, (std::vector<uint8_t>{188, 188, 188, 255}));
    EXPECT_EQ(meanColour(Pixels{}).width, 0);
    EXPECT_EQ(meanColour(Pixels{4, 4, {1, 2, 3}}).width, 0) << "fewer bytes than pixels";
    for (const char* name : {"wood", "brick", "plaster", "tiles", "earth", "asphalt", "grass", "metal"})
        EXPECT_TRUE(isTilingPattern(name)) << name;
    for (const char* name : {"plate1", "icon-key", "puff", "white", "vignette", ""})
        EXPECT_FALSE(isTilingPattern(name)) << name;
}

TEST(Textures, DrawSpritesWithTransparentSurroundings) {
    Pixels circle = generatePixels("circle");
    auto alpha = [](const Pixels& im, int x, int y) {
        return im.rgba[static_cast<size_t>((y * im.width + x) * 4 + 3)];
    };
    EXPECT_EQ(alpha(circle, 0, 0), 0);
    EXPECT_EQ(alpha(circle, circle.width / 2, circle.height / 2), 255);
    Pixels ring = generatePixels("ring");
    EXPECT_EQ(alpha(ring, ring.width / 2, ring.height / 2), 0);
    EXPECT_EQ(alpha(ring, ring.width / 2, 2), 255);
    Pixels vignette = generatePixels("vignette");
    EXPECT_EQ(alpha(vignette, vignette.width / 2, vignette.height / 2), 0);
    EXPECT_GT(alpha(vignette, 0, 0), 200);
}

TEST(Textures, KnowsOnlyTheirOwnNamesAndPlainFileNames) {
    for (const std::string& name : generatedTextureNames()) EXPECT_GT(generatePixels(name).width, 0) << name;
    EXPECT_EQ(generatePixels("marble").width, 0);
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {{"door_sign", true}, {"Poster-2", true}, {"", false},           {"../secret", false},
                          {"a/b", false},      {"x.png", false},   {"/etc/passwd", false}};
    for (const Case& c : cases) EXPECT_EQ(isPlainTextureName(c.name), c.plain) << c.name;
}

// A PNG's header as a huge image would have it: the signature and an IHDR chunk saying
// `w` x `h`, then a few bytes of nothing. Decoding it would first take w * h * 4 bytes.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<char>((v >> s) & 0xff));
    };
    be32(13);
    png += "IHDR";
    be32(w);
    be32(h);
    png += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    be32(0);                                       // the chunk's CRC, never reached
    png += std::string(64, '\0');
    return png;
}

// The texture files a data folder may hold in place of a texture: each an empty image with the
// reason, never an attempt to decode gigabytes, and a real PNG still reads.
TEST(Textures, ReadOnlyRegularPngFilesOfAPlayableSize) {
    const std::string dir = testing::TempDir() + "textures-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 10, 20, 30, 255));
    ASSERT_EQ(IMG_SavePNG(small, (dir + "/small.png").c_str()), 0);
    SDL_FreeSurface(small);
    ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "/folder.png");
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {write("huge.png", pngHeader(23200, 23200)), "23200 x 23200 pixels, more than 4096 x 4096"},
        {write("wide.png", pngHeader(4097, 1)), "4097 x 1 pixels"},
        {write("empty-size.png", pngHeader(0, 16)), "0 x 16 pixels"},
        {write("words.png", "not a picture at all, only words"), "is not a PNG image"},
        {write("cut.png", pngHeader(16, 16)), "cannot be decoded"},
        {dir + "/fifo.png", "is a FIFO"},
        {dir + "/folder.png", "is a folder"},
        {dir + "/missing.png", ""},
    };
    for (const Case& c : cases) {
        std::string why = "unset";
        Pixels image = readTextureFile(c.path, why);
        EXPECT_EQ(image.width, 0) << c.path;
        EXPECT_TRUE(image.rgba.empty()) << c.path;
        if (*c.says) EXPECT_NE(why.find(c.says), std::string::npos) << c.path << ": " << why;
        else EXPECT_EQ(why, "") << "a missing file is no error of the file";
    }
    std::string why;
    Pixels image = readTextureFile(dir + "/small.png", why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    ASSERT_EQ(image.rgba.size(), 8u * 4u * 4u);
    EXPECT_EQ(image.rgba[0], 10);
    EXPECT_EQ(image.rgba[2], 30);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gk
