#pragma once
// From the light a surface sends towards the eye to what the display shows: exposure, a filmic
// curve with a white point, and the display's gamma. The mesh shaders run the same curve per
// pixel (kToneMapGlsl); this copy serves the clear colour and the tests.
//
// A light can be many times brighter than a lit wall without clipping: the curve rolls off
// towards the white point instead, so a torch held close to a wall makes a warm bright pool,
// not a white disc. The player's brightness setting moves the exposure.

#include <glm/glm.hpp>

#include <cstdint>

namespace gk {

// Scene light times this is what the curve is fed at the default brightness (1).
constexpr float kExposure = 2.0f;
// The scene light (after exposure) that the curve maps to full white.
constexpr float kWhitePoint = 11.2f;

// The exposure for the player's brightness, 0.5..2 in the settings: a stop either way and more.
float exposureFor(float brightness);

// The filmic curve on one channel of exposed light, 0 at 0 and 1 at the white point.
float filmic(float exposed);

// The display's gamma of 2.2 to within a few per cent, without a power: 1.138 √x − 0.138 x. A
// power per channel per pixel was a tenth of the village's frame on a software rasteriser.
float encodeGamma(float mapped);

// Linear scene light to display colour (0..1 per channel) at an exposure.
glm::vec3 toneMapped(glm::vec3 linear, float exposure);

// The curve as GLSL: `vec3 toneMap(vec3 light, float exposure)`, display colour out.
extern const char* const kToneMapGlsl;

// What a picture shows, as a player would judge it.
struct PictureLight {
    // Share of pixels at white, 0..1: every channel at 230 or more (nine tenths of full scale),
    // where a surface's colour and texture no longer show and it reads as blown out.
    double whiteShare = 0.0;
    double meanLuminance = 0.0; // mean display luma (Rec. 709 weights) as a share of white, 0..1
};

// Over `width` × `height` RGBA pixels, rows `stride` bytes apart.
PictureLight pictureLight(const std::uint8_t* rgba, int width, int height, int stride);

} // namespace gk
