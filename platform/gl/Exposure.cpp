/*
 * Maps linear light to display values on the CPU and carries the same mapping as shader source.
 * Light is multiplied by an exposure, bent by a curve scaled to give 1 at the white point, then
 * gamma encoded. The shader text holds its numbers as literals, so a changed constant has to be
 * changed there too.
 */
#include "platform/gl/Exposure.h"

#include <algorithm>
#include <cmath>

namespace gk {

namespace {

// A filmic curve (shoulder, linear part, toe) in the rational form of the games that made it
// common; what the constants shape is named beside each.
constexpr float kShoulder = 0.15f;       // A, shoulder strength
constexpr float kLinear = 0.50f;         // B, linear strength
constexpr float kLinearAngle = 0.10f;    // C
constexpr float kToe = 0.20f;            // D, toe strength
constexpr float kToeNumerator = 0.02f;   // E
constexpr float kToeDenominator = 0.30f; // F

float curve(float x) {
    const float a = kShoulder, b = kLinear, c = kLinearAngle, d = kToe, e = kToeNumerator, f = kToeDenominator;
    // At x = 0 the fraction is d * e / (d * f) = e / f, so the subtraction puts black at exactly
    // 0.
    return (x * (a * x + c * b) + d * e) / (x * (a * x + b) + d * f) - e / f;
}

} // namespace

float exposureFor(float brightness) { return kExposure * std::clamp(brightness, 0.25f, 4.0f); }

float filmic(float exposed) { return std::clamp(curve(std::max(exposed, 0.0f)) / curve(kWhitePoint), 0.0f, 1.0f); }

float encodeGamma(float mapped) {
    float x = std::clamp(mapped, 0.0f, 1.0f);
    // The weights differ by 1, so 0 and 1 map to themselves; 0.25 gives 0.569 - 0.0345 = 0.5345.
    return 1.138f * std::sqrt(x) - 0.138f * x;
}

glm::vec3 toneMapped(glm::vec3 linear, float exposure) {
    return glm::vec3(encodeGamma(filmic(linear.r * exposure)), encodeGamma(filmic(linear.g * exposure)),
                     encodeGamma(filmic(linear.b * exposure)));
}

// The literals are products of the constants above: 0.05 is C * B, 0.004 is D * E, 0.06 is D * F
// and 0.0666667 is E / F.
const char* const kToneMapGlsl = R"(
vec3 filmicCurve(vec3 x) {
    return (x * (0.15 * x + 0.05) + 0.004) / (x * (0.15 * x + 0.5) + 0.06) - 0.0666667;
}
vec3 toneMap(vec3 light, float exposure) {
    // Divided by the curve at the white point (11.2), which Exposure.cpp works out the same way;
    // the display's gamma as encodeGamma().
    vec3 mapped = clamp(filmicCurve(max(light * exposure, vec3(0.0))) * 1.3790642, 0.0, 1.0);
    return 1.138 * sqrt(mapped) - 0.138 * mapped;
}
)";

PictureLight pictureLight(const std::uint8_t* rgba, int width, int height, int stride) {
    constexpr std::uint8_t kWhite = 230;
    PictureLight out;
    // An empty picture reports zeros instead of dividing by zero below.
    if (width <= 0 || height <= 0) return out;
    std::uint64_t white = 0;
    double luma = 0.0;
    for (int y = 0; y < height; ++y) {
        // Widened before the multiplication, so the byte offset is not limited to the range of
        // int.
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            white += p[0] >= kWhite && p[1] >= kWhite && p[2] >= kWhite;
            luma += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        }
    }
    double n = static_cast<double>(width) * static_cast<double>(height);
    out.whiteShare = static_cast<double>(white) / n;
    out.meanLuminance = luma / (255.0 * n);
    return out;
}

} // namespace gk
