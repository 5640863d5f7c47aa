/*
 * Generates the built-in textures by name and inspects their bytes, stored row by row with four
 * per pixel. Surface textures are measured for seams, sprites are sampled for alpha at a few
 * telling points, and the last test covers which names are accepted. Each picture is generated
 * afresh, so the tests share nothing.
 */
#include "platform/gl/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    for (const char* name : {"noise", "wood", "brick", "grass", "dirt", "stone", "roof", "metal"}) {
        Pixels im = generatePixels(name);
        ASSERT_EQ(im.width, 256) << name;
        ASSERT_EQ(im.rgba.size(), static_cast<size_t>(im.width * im.height * 4)) << name;
        // Serves as both width and height in the loops, which therefore rely on a square picture.
        const int n = im.width;
        std::vector<double> columnSteps(static_cast<size_t>(n)), rowSteps(static_cast<size_t>(n));
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                // Wraps 255 + 1 back to 0, so the last entry collects the step across the seam.
                int next = (b + 1) % n;
                columnSteps[static_cast<size_t>(b)] += channelStep(im, b, a, next, a);
                rowSteps[static_cast<size_t>(b)] += channelStep(im, a, b, a, next);
            }
        }
        // Index n - 1 is the step from the last column (row) back to the first.
        double widestColumn = *std::max_element(columnSteps.begin(), columnSteps.end() - 1);
        // The seam's own entry is left out; otherwise it would be compared with itself and could
        // never fail.
        double widestRow = *std::max_element(rowSteps.begin(), rowSteps.end() - 1);
        // The added 1 keeps a flat texture, whose steps are all zero, from needing an exact match.
        // A widest step of 4000 allows up to 5001.
        EXPECT_LE(columnSteps.back(), 1.25 * widestColumn + 1.0) << name;
        EXPECT_LE(rowSteps.back(), 1.25 * widestRow + 1.0) << name;
    }
}

TEST(Textures, DrawSpritesWithTransparentSurroundings) {
    Pixels circle = generatePixels("circle");
    auto alpha = [](const Pixels& im, int x, int y) { return im.rgba[static_cast<size_t>((y * im.width + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(circle, 0, 0), 0);
    EXPECT_EQ(alpha(circle, circle.width / 2, circle.height / 2), 255);
    Pixels ring = generatePixels("ring");
    EXPECT_EQ(alpha(ring, ring.width / 2, ring.height / 2), 0);
    // Two rows below the top edge, on the ring's band, while its middle is clear.
    EXPECT_EQ(alpha(ring, ring.width / 2, 2), 255);
    Pixels vignette = generatePixels("vignette");
    EXPECT_EQ(alpha(vignette, vignette.width / 2, vignette.height / 2), 0);
    // The reverse of the circle: clear in the middle, dark towards the corners.
    EXPECT_GT(alpha(vignette, 0, 0), 200);
}

TEST(Textures, KnowsOnlyTheirOwnNamesAndPlainFileNames) {
    for (const std::string& name : generatedTextureNames()) EXPECT_GT(generatePixels(name).width, 0) << name;
    // A width of 0 is how an unknown name is reported.
    EXPECT_EQ(generatePixels("marble").width, 0);
    struct Case {
        const char* name;
        bool plain;
    };
    // Letters, digits, underscores and hyphens pass. An empty name, a slash or a dot doesn't, so
    // even "x.png" is refused.
    const Case cases[] = {{"door_sign", true}, {"Poster-2", true}, {"", false},        {"../secret", false},
                          {"a/b", false},      {"x.png", false},   {"/etc/passwd", false}};
    for (const Case& c : cases) EXPECT_EQ(isPlainTextureName(c.name), c.plain) << c.name;
}

} // namespace
} // namespace gk
