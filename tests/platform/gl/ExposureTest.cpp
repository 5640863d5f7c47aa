#include "platform/gl/Exposure.h"

#include <gtest/gtest.h>

#include <vector>

namespace gk {
namespace {

TEST(Exposure, TheCurveRisesFromBlackToWhiteAtTheWhitePointAndNoFurther) {
    EXPECT_NEAR(filmic(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(filmic(kWhitePoint), 1.0f, 1e-5f);
    EXPECT_EQ(filmic(kWhitePoint * 3.0f), 1.0f);
    float last = 0.0f;
    for (float x = 0.05f; x < kWhitePoint; x *= 1.3f) {
        EXPECT_GT(filmic(x), last) << x;
        last = filmic(x);
    }
    // The shoulder: twice the light is less than twice as bright near the top.
    EXPECT_LT(filmic(8.0f), 2.0f * filmic(4.0f) * 0.75f);
}

TEST(Exposure, BrightnessMovesTheExposureBothWays) {
    glm::vec3 wall(0.2f);
    EXPECT_LT(toneMapped(wall, exposureFor(0.5f)).g, toneMapped(wall, exposureFor(1.0f)).g);
    EXPECT_GT(toneMapped(wall, exposureFor(2.0f)).g, toneMapped(wall, exposureFor(1.0f)).g);
    EXPECT_LT(toneMapped(wall, exposureFor(2.0f)).g, 1.0f);
}

TEST(Exposure, MeasuresAPicturesWhiteShareAndMeanLuminance) {
    // Four pixels a row, two rows: one white, one at the threshold, one red, the rest black;
    // the rows are padded to show the stride is honoured.
    std::vector<std::uint8_t> rgba(2 * 20, 0);
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &rgba[static_cast<size_t>(y * 20 + x * 4)];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    put(0, 0, 255, 255, 255);
    put(1, 0, 230, 230, 230);
    put(2, 0, 229, 255, 255);
    put(3, 1, 255, 0, 0);
    rgba[16] = rgba[17] = rgba[18] = 255; // padding, not a pixel
    PictureLight light = pictureLight(rgba.data(), 4, 2, 20);
    EXPECT_DOUBLE_EQ(light.whiteShare, 2.0 / 8.0);
    double expected = (1.0 + 230.0 / 255.0 + (0.2126 * 229 + 0.7152 * 255 + 0.0722 * 255) / 255.0 + 0.2126) / 8.0;
    EXPECT_NEAR(light.meanLuminance, expected, 1e-9);
    EXPECT_EQ(pictureLight(rgba.data(), 0, 0, 0).meanLuminance, 0.0);
}

} // namespace
} // namespace gk
