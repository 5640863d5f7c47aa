/*
 * Paints the built-in textures in code and hands out GL textures by name. A generator gives the
 * colour at a point of the unit square, paint samples it into RGBA bytes, and kGenerators ties
 * names to generators. On a first request TextureCache tries the generators, then a PNG in its
 * folder, and falls back to the shared white texture; the outcome is remembered per name. Surfaces
 * repeat, have mipmaps and are stored as sRGB, while sprites are clamped and stored as they are.
 * init must come before any look-up, with the GL context current, since it makes the white
 * texture.
 */
#include "platform/gl/Textures.h"

#include "engine/Files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace gk {

namespace {

constexpr int kSurfaceSize = 256;
// The disc, spinner and icon painters also derive the softness of their edges from this, so
// changing it keeps edges about a texel or two wide.
constexpr int kSpriteSize = 128;

// Unsigned arithmetic wraps by definition, so the same cell and seed give the same value on every
// run, for negative coordinates too.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Uses the low 16 bits; both 0 and 1 can come out.
float random01(int x, int y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f; }

// Value noise on a lattice that wraps every `periodX` by `periodY` cells, so the texture tiles.
float latticeNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    // floor, not a cast, so a negative coordinate falls in the cell below it.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The remainder of a negative number is negative in C++, hence the second step: with period 4,
    // -1 gives -1, then 3. Index 4 gives 0, so the right edge reads the left edge's values and the
    // seam closes.
    auto at = [&](int i, int j) {
        return random01(((i % periodX) + periodX) % periodX, ((j % periodY) + periodY) % periodY, seed);
    };
    // These weights have no slope at the lattice points, which avoids visible creases between
    // cells.
    float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    float top = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    float bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(top, bottom, sy);
}

// Fractal noise in 0..1 over u, v in 0..1, tiling at the edges.
float fbm(float u, float v, uint32_t seed, int firstPeriod = 4, int octaves = 5) {
    // Each octave doubles the frequency and halves the weight. Five octaves weigh 0.5 to 0.03125,
    // 0.96875 in all, and dividing by that total brings the sum back to 0..1.
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    int period = firstPeriod;
    for (int o = 0; o < octaves; ++o) {
        float p = static_cast<float>(period);
        // Frequency and period are the same number, so each octave wraps exactly at u = 1 and v =
        // 1. A different seed per octave keeps them from repeating one another.
        sum += weight * latticeNoise(u * p, v * p, period, period, seed + static_cast<uint32_t>(o));
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

// Calls `shade` once per texel, row by row from v near 0. Alpha is the fourth component, and the
// bytes are tightly packed.
Pixels paint(int size, const std::function<glm::vec4(float u, float v)>& shade) {
    Pixels image{size, size, std::vector<uint8_t>(static_cast<size_t>(size * size * 4))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples lie at texel centres, from 0.5/256 to 255.5/256 on a surface, so u never
            // reaches 1 and floor(u * 4) stays within 0 to 3. The clamp lets shades overshoot;
            // without it a value above 1 would not fit a byte.
            glm::vec4 c = glm::clamp(shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                           (static_cast<float>(y) + 0.5f) / static_cast<float>(size)),
                                     0.0f, 1.0f);
            uint8_t* p = &image.rgba[static_cast<size_t>((y * size + x) * 4)];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(c[k] * 255.0f + 0.5f);
        }
    }
    return image;
}

glm::vec4 opaque(glm::vec3 c) { return {c, 1.0f}; }

Pixels noise() {
    return paint(kSurfaceSize, [](float u, float v) { return opaque(glm::vec3(0.55f + 0.45f * fbm(u, v, 1))); });
}

Pixels wood() {
    return paint(kSurfaceSize, [](float u, float v) {
        // Four planks across u, grain running along v.
        float plank = std::floor(u * 4.0f);
        // Position within the plank, 0 to 1.
        float across = u * 4.0f - plank;
        float tint = 0.8f + 0.35f * random01(static_cast<int>(plank), 0, 2);
        // About four rings per plank (26 / 6.28), bent by the noise; the plank term shifts the
        // phase so neighbours do not match.
        float grain = 0.5f + 0.5f * std::sin(across * 26.0f + 7.0f * fbm(u, v, 3, 2, 4) + plank * 1.7f);
        glm::vec3 c = glm::vec3(0.46f, 0.31f, 0.19f) * tint * (0.72f + 0.28f * grain);
        // A plank is 64 texels wide, so the two outermost texels on each side fall under 0.025 and
        // the dark gap is four texels wide.
        float gap = std::min(across, 1.0f - across) < 0.025f ? 0.35f : 1.0f;
        return opaque(c * gap);
    });
}

Pixels brick() {
    return paint(kSurfaceSize, [](float u, float v) {
        const float rows = 8.0f, perRow = 4.0f, mortar = 0.06f;
        float row = std::floor(v * rows);
        // Odd rows move by half a brick. The row count is even, so the stagger also continues
        // across the top and bottom seam.
        float shifted = u * perRow + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
        float column = std::floor(shifted);
        float bu = shifted - column, bv = v * rows - row;
        // The side joints take half of `mortar` at each end and the level ones a whole one,
        // because a brick is 64 texels long but 32 high: both joints come to 3.84 texels.
        bool joint = bu < mortar * 0.5f || bu > 1.0f - mortar * 0.5f || bv < mortar || bv > 1.0f - mortar;
        float grit = fbm(u, v, 5, 8, 4);
        if (joint) return opaque(glm::vec3(0.52f, 0.5f, 0.46f) * (0.8f + 0.3f * grit));
        // In a shifted row the last half brick is column 4; the remainder makes it 0, so it has
        // the tint of the half brick it meets across the seam.
        int id = static_cast<int>(column) % static_cast<int>(perRow);
        float tint = 0.75f + 0.4f * random01(id, static_cast<int>(row), 6);
        return opaque(glm::vec3(0.55f, 0.23f, 0.16f) * tint * (0.8f + 0.3f * grit));
    });
}

// Lime plaster: pale, blotched where it was patched and dried unevenly, with a fine grit.
Pixels plaster() {
    return paint(kSurfaceSize, [](float u, float v) {
        // A first period of 2 gives blotches half the texture wide; 32 and 64 below give grit of
        // eight and four texels.
        float blotch = fbm(u, v, 21, 2, 4);
        float grit = fbm(u, v, 22, 32, 2);
        glm::vec3 c = glm::vec3(0.86f, 0.83f, 0.76f) * (0.82f + 0.22f * blotch) * (0.93f + 0.1f * grit);
        return opaque(c);
    });
}

// Square floor tiles, eight to the texture (25 cm at the meshes' 2 m tiling), each a little
// different in tone, set in grey grout.
Pixels tiles() {
    return paint(kSurfaceSize, [](float u, float v) {
        const float count = 8.0f, grout = 0.05f;
        float cu = u * count, cv = v * count;
        float iu = std::floor(cu), iv = std::floor(cv);
        float fu = cu - iu, fv = cv - iv;
        float grit = fbm(u, v, 23, 16, 3);
        // Grout lies only on the low side of each tile, since the next tile's low side closes the
        // other. At 32 texels a tile, 0.05 makes a line of two texels.
        if (fu < grout || fv < grout) return opaque(glm::vec3(0.42f, 0.41f, 0.38f) * (0.85f + 0.25f * grit));
        float tint = 0.85f + 0.25f * random01(static_cast<int>(iu), static_cast<int>(iv), 24);
        // A little wear towards each tile's middle, where feet fall.
        float wear = 1.0f - 0.06f * (1.0f - std::abs(fu - 0.5f) * 2.0f) * (1.0f - std::abs(fv - 0.5f) * 2.0f);
        return opaque(glm::vec3(0.78f, 0.75f, 0.68f) * tint * wear * (0.92f + 0.12f * grit));
    });
}

// Bare earth: dark soil in clumps, with small pale stones in it.
Pixels earth() {
    return paint(kSurfaceSize, [](float u, float v) {
        float clump = fbm(u, v, 25, 4, 5);
        float fine = fbm(u, v, 26, 32, 2);
        glm::vec3 c = glm::vec3(0.30f, 0.22f, 0.15f) * (0.65f + 0.55f * clump) * (0.9f + 0.2f * fine);
        float pebble = latticeNoise(u * 48.0f, v * 48.0f, 48, 48, 27);
        // Only the peaks of the noise become stones, blending in from 0.86: a value of 0.93 is
        // half stone.
        if (pebble > 0.86f) c = glm::mix(c, glm::vec3(0.52f, 0.48f, 0.42f), (pebble - 0.86f) / 0.14f);
        return opaque(c);
    });
}

// Old asphalt: near black, with the pale grains of its stone, worn smoother in patches.
Pixels asphalt() {
    return paint(kSurfaceSize, [](float u, float v) {
        float patch = fbm(u, v, 28, 3, 4);
        // 128 cells over 256 texels make each grain about two texels wide.
        float grain = latticeNoise(u * 128.0f, v * 128.0f, 128, 128, 29);
        float c = 0.36f + 0.1f * patch;
        // Starts from zero at the threshold, so grains have no hard rim; the brightest adds 0.3.
        if (grain > 0.8f) c += (grain - 0.8f) * 1.5f;
        return opaque(glm::vec3(c, c, c * 1.03f));
    });
}

Pixels speckled(glm::vec3 colour, uint32_t seed, float spread) {
    return paint(kSurfaceSize, [=](float u, float v) {
        // The noise scales the colour between 1 - spread and 1 + spread, with 0.5 leaving it as
        // given. The fleck's seed is moved by 50 so its pattern does not follow the noise.
        float n = fbm(u, v, seed, 4, 6);
        float fleck = latticeNoise(u * 64.0f, v * 64.0f, 64, 64, seed + 50) > 0.8f ? 0.85f : 1.0f;
        return opaque(colour * (1.0f - spread + 2.0f * spread * n) * fleck);
    });
}

Pixels roof() {
    return paint(kSurfaceSize, [](float u, float v) {
        // Overlapping rows of slates, each darker where the next row covers it.
        float row = std::floor(v * 8.0f);
        float inRow = v * 8.0f - row;
        // As with the bricks, odd rows reach slate 8 at the right edge, and the remainder below
        // makes it slate 0 again so both halves share a tint.
        float slate = std::floor(u * 8.0f + (static_cast<int>(row) % 2 ? 0.5f : 0.0f));
        float tint = 0.8f + 0.3f * random01(static_cast<int>(slate) % 8, static_cast<int>(row), 8);
        float shade = 0.55f + 0.45f * inRow;
        return opaque(glm::vec3(0.30f, 0.28f, 0.30f) * tint * shade * (0.85f + 0.3f * fbm(u, v, 9, 8, 3)));
    });
}

Pixels metal() {
    return paint(kSurfaceSize, [](float u, float v) {
        // 64 cells across u but 2 along v stretch the noise into streaks running along v. The two
        // halves sum to 0..1.
        float streak = latticeNoise(u * 64.0f, v * 2.0f, 64, 2, 10) * 0.5f + fbm(u, v, 11, 4, 4) * 0.5f;
        return opaque(glm::vec3(0.55f, 0.57f, 0.6f) * (0.75f + 0.35f * streak));
    });
}

Pixels disc(float inner, float outer) {
    return paint(kSpriteSize, [=](float u, float v) {
        // 0 at the centre, 1 at the middle of each side and about 1.41 in the corners, so a radius
        // of 1 just touches the sides.
        float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
        // r grows by 2 over the texture's width, so this is one texel.
        float feather = 2.0f / kSpriteSize;
        // With the edges given high to low, glm's formula falls instead of rising: 1 up to outer -
        // feather, 0 from outer on.
        float a = glm::smoothstep(outer, outer - feather, r);
        // An inner radius of 0 means no hole; the "ring" entry's 0.84 leaves a band from there to
        // the rim.
        if (inner > 0.0f) a *= glm::smoothstep(inner - feather, inner, r);
        // Transparent texels stay white too, so linear filtering brings no dark fringe into the
        // edge.
        return glm::vec4(1.0f, 1.0f, 1.0f, a);
    });
}

// A soft round puff of smoke or flame for particles: opaque in the middle, fading to nothing at
// the rim, a little cloudy, so overlapping particles blend without hard edges.
Pixels puff() {
    return paint(kSpriteSize, [](float u, float v) {
        float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
        // The clamp matters because the value is squared below: in a corner 1 - r * r is about -1,
        // and its square would make the corner opaque again.
        float body = glm::clamp(1.0f - r * r, 0.0f, 1.0f);
        float cloud = 0.75f + 0.25f * fbm(u, v, 15, 4, 3);
        return glm::vec4(1.0f, 1.0f, 1.0f, body * body * cloud);
    });
}

// A loading arc: a ring that fades from nothing to solid over most of a turn, then a gap; turned
// about its centre it reads as a spinner.
Pixels spinner() {
    return paint(kSpriteSize, [](float u, float v) {
        glm::vec2 d = glm::vec2(u, v) - 0.5f;
        float r = glm::length(d) * 2.0f;
        float feather = 2.0f / kSpriteSize;
        float ring = glm::smoothstep(1.0f, 1.0f - feather, r) * glm::smoothstep(0.68f - feather, 0.68f, r);
        float turn = std::atan2(d.y, d.x) / 6.28318531f + 0.5f; // 0..1 round the ring
        // Climbs from 0 to 1 over the first 85 per cent of the turn, then drops to 0 for the gap;
        // a turn of 0.425 gives 0.5.
        float arc = turn < 0.85f ? turn / 0.85f : 0.0f;
        return glm::vec4(1.0f, 1.0f, 1.0f, ring * arc);
    });
}

Pixels vignette() {
    return paint(kSpriteSize, [](float u, float v) { return glm::vec4(0.0f, 0.0f, 0.0f, vignetteAlpha(u, v)); });
}

// A solid arrow pointing along `dir` (u, v in texture space): the swipe hints of the jail.
Pixels arrow(glm::vec2 dir) {
    return paint(kSpriteSize, [=](float u, float v) {
        glm::vec2 d = (glm::vec2(u, v) - 0.5f) * 2.0f;
        float along = glm::dot(d, dir);
        // Distance from the arrow's axis. It relies on `dir` having length 1, as the four entries
        // in the table do.
        float across = std::abs(glm::dot(d, glm::vec2(-dir.y, dir.x)));
        bool shaft = along > -0.75f && along <= 0.1f && across < 0.16f;
        // The head starts 0.63 wide to each side, (0.8 - 0.1) * 0.9, and narrows to a point at
        // 0.8.
        bool head = along > 0.1f && along < 0.8f && across < (0.8f - along) * 0.9f;
        return glm::vec4(1.0f, 1.0f, 1.0f, shaft || head ? 1.0f : 0.0f);
    });
}

// Inventory icons: shapes by signed distance on a 0..1 square (y up), drawn with their own
// colours; a white key is tinted by its indicator (blue door key, red key).
float boxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    // d is how far the point lies beyond the box on each axis. Outside, the positive parts give
    // the distance; inside, the larger, negative one does: at the centre of a box with half sizes
    // 0.17 and 0.22 the result is -0.17. Subtracting a margin from the result grows the box and
    // rounds its corners.
    glm::vec2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f);
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest place along the segment, held to its ends, which makes the ends round. a
    // and b must differ, or this divides by zero.
    float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float ringDistance(glm::vec2 p, glm::vec2 centre, float radius, float width) {
    // `width` is half the band's thickness: radius 0.14 with width 0.05 covers 0.09 to 0.19 from
    // the centre.
    return std::abs(glm::length(p - centre) - radius) - width;
}

float discDistance(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

struct Layer {
    float distance; // negative inside
    glm::vec3 colour;
};

// The topmost layer that covers the point, antialiased over a pixel; a dark outline keeps the
// icon readable on any background.
glm::vec4 layered(std::initializer_list<Layer> layers) {
    const float pixel = 1.0f / kSpriteSize;
    glm::vec4 out(0.0f);
    float nearest = 1e9f;
    for (const Layer& l : layers) nearest = std::min(nearest, l.distance);
    // The smallest distance is the distance to the union of the layers. The outline is solid up to
    // 1.5 texels outside it and gone at 3.5.
    float outline = glm::smoothstep(pixel, -pixel, nearest - 2.5f * pixel);
    out = glm::vec4(0.05f, 0.04f, 0.03f, outline);
    // Painted in list order, so a later layer covers an earlier one: the order in the icons below
    // is back to front.
    for (const Layer& l : layers) {
        float a = glm::smoothstep(pixel, -pixel, l.distance);
        out = glm::mix(out, glm::vec4(l.colour, 1.0f), a);
    }
    return out;
}

// An icon painted from its colour at each point of the square, y up (images run top down).
Pixels icon(const std::function<glm::vec4(glm::vec2 p)>& at) {
    // Capturing `at` by reference is fine because paint has finished calling it before icon
    // returns.
    return paint(kSpriteSize, [&](float u, float v) { return at(glm::vec2(u, 1.0f - v)); });
}

Pixels keyIcon() {
    return icon([](glm::vec2 p) {
        glm::vec3 c(0.95f);
        return layered({{ringDistance(p, {0.3f, 0.62f}, 0.14f, 0.05f), c},
                        {segmentDistance(p, {0.42f, 0.54f}, {0.84f, 0.26f}, 0.045f), c},
                        {segmentDistance(p, {0.72f, 0.34f}, {0.64f, 0.22f}, 0.035f), c},
                        {segmentDistance(p, {0.82f, 0.27f}, {0.74f, 0.15f}, 0.035f), c}});
    });
}

Pixels carKeyIcon() {
    return icon([](glm::vec2 p) {
        glm::vec3 fob(0.12f, 0.12f, 0.14f), blade(0.82f, 0.82f, 0.86f), button(0.75f, 0.15f, 0.12f);
        // The blade comes first so that the fob, which reaches x = 0.49, hides the blade's left
        // end at 0.41.
        return layered({{segmentDistance(p, {0.46f, 0.5f}, {0.88f, 0.5f}, 0.05f), blade},
                        {boxDistance(p, {0.27f, 0.5f}, {0.17f, 0.22f}) - 0.05f, fob},
                        {discDistance(p, {0.27f, 0.58f}, 0.06f), button},
                        {discDistance(p, {0.27f, 0.4f}, 0.05f), glm::vec3(0.35f)}});
    });
}

Pixels lighterIcon() {
    return icon([](glm::vec2 p) {
        // Scaling the axes turns the circle into an upright ellipse, about 0.06 by 0.11 in half
        // sizes. Adding 0.05 below shrinks it to the bright core.
        float flame = glm::length((p - glm::vec2(0.5f, 0.8f)) * glm::vec2(1.6f, 0.9f)) - 0.1f;
        return layered({{boxDistance(p, {0.5f, 0.36f}, {0.17f, 0.26f}) - 0.03f, glm::vec3(0.85f, 0.2f, 0.15f)},
                        {boxDistance(p, {0.5f, 0.64f}, {0.15f, 0.05f}), glm::vec3(0.75f)},
                        {flame, glm::vec3(1.0f, 0.62f, 0.1f)},
                        {flame + 0.05f, glm::vec3(1.0f, 0.92f, 0.5f)}});
    });
}

Pixels dynamiteIcon() {
    return icon([](glm::vec2 p) {
        glm::vec3 red(0.82f, 0.12f, 0.1f), band(0.2f, 0.15f, 0.1f);
        auto stick = [&](float x, float low, float high) {
            return Layer{segmentDistance(p, {x, low}, {x, high}, 0.1f), red};
        };
        // The sticks stand 0.2 apart with radius 0.1, so they just touch; the band, listed later,
        // crosses all three and sticks out 0.02 on each side.
        return layered({stick(0.3f, 0.18f, 0.62f),
                        stick(0.7f, 0.18f, 0.62f),
                        stick(0.5f, 0.16f, 0.66f),
                        {boxDistance(p, {0.5f, 0.4f}, {0.32f, 0.04f}), band},
                        {segmentDistance(p, {0.5f, 0.72f}, {0.62f, 0.88f}, 0.018f), glm::vec3(0.85f, 0.8f, 0.65f)},
                        {discDistance(p, {0.64f, 0.9f}, 0.04f), glm::vec3(1.0f, 0.8f, 0.2f)}});
    });
}

Pixels hammerIcon() {
    return icon([](glm::vec2 p) {
        return layered({{segmentDistance(p, {0.3f, 0.14f}, {0.58f, 0.68f}, 0.05f), glm::vec3(0.62f, 0.42f, 0.22f)},
                        {segmentDistance(p, {0.38f, 0.82f}, {0.82f, 0.6f}, 0.09f), glm::vec3(0.62f, 0.64f, 0.7f)}});
    });
}

Pixels pliersIcon() {
    return icon([](glm::vec2 p) {
        glm::vec3 grip(0.2f, 0.45f, 0.85f), steel(0.72f, 0.74f, 0.78f);
        // Grips first, then the jaws over their upper ends, and the pivot last, on top of both.
        return layered({{segmentDistance(p, {0.28f, 0.12f}, {0.48f, 0.52f}, 0.055f), grip},
                        {segmentDistance(p, {0.72f, 0.12f}, {0.52f, 0.52f}, 0.055f), grip},
                        {segmentDistance(p, {0.46f, 0.5f}, {0.56f, 0.88f}, 0.04f), steel},
                        {segmentDistance(p, {0.54f, 0.5f}, {0.44f, 0.88f}, 0.04f), steel},
                        {discDistance(p, {0.5f, 0.56f}, 0.05f), glm::vec3(0.45f)}});
    });
}

// A house's number plate: an enamel plate with a dark rim and the digit drawn in strokes, as
// the hint line and the notes count the houses.
Pixels plate(int digit) {
    // Segments a to g of a seven-segment digit, on the plate's 0..1 square.
    static const glm::vec2 kEnds[7][2] = {{{0.36f, 0.78f}, {0.64f, 0.78f}}, {{0.66f, 0.76f}, {0.66f, 0.52f}},
                                          {{0.66f, 0.48f}, {0.66f, 0.24f}}, {{0.36f, 0.22f}, {0.64f, 0.22f}},
                                          {{0.34f, 0.48f}, {0.34f, 0.24f}}, {{0.34f, 0.76f}, {0.34f, 0.52f}},
                                          {{0.36f, 0.5f}, {0.64f, 0.5f}}};
    // The lit segments for each digit: 1 lights b and c, the two on the right. A letter's distance
    // from 'a' is its row in kEnds.
    static const char* kLit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                   "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // The clamp keeps the index inside the table: -1 shows 0 and 12 shows 9.
    const char* lit = kLit[std::clamp(digit, 0, 9)];
    // A quad reads its texture with v up, where the sprites run top down.
    return icon([lit](glm::vec2 q) {
        // Undoes the flip made in icon, so p.y equals v here.
        glm::vec2 p(q.x, 1.0f - q.y);
        float stroke = 1e9f;
        for (const char* c = lit; *c; ++c) {
            const glm::vec2* e = kEnds[*c - 'a'];
            // Taking the minimum joins the strokes into one shape, so they blend as one where they
            // meet.
            stroke = std::min(stroke, segmentDistance(p, e[0], e[1], 0.045f));
        }
        // The 0.04 rounds the corners and brings the half size to 0.48, inside the texture's
        // border. Adding 0.05 next moves the edge inwards, which leaves a dark rim of that width.
        float rim = boxDistance(p, {0.5f, 0.5f}, {0.44f, 0.44f}) - 0.04f;
        float face = rim + 0.05f;
        const float pixel = 1.0f / kSpriteSize;
        auto cover = [&](float d) { return glm::smoothstep(pixel, -pixel, d); };
        glm::vec4 out(0.1f, 0.08f, 0.06f, cover(rim));
        out = glm::mix(out, glm::vec4(0.93f, 0.88f, 0.74f, 1.0f), cover(face));
        return glm::mix(out, glm::vec4(0.1f, 0.08f, 0.06f, 1.0f), cover(stroke));
    });
}

Pixels white() { return Pixels{1, 1, {255, 255, 255, 255}}; }

// `make` is a plain function pointer, so a lambda in the table must capture nothing; arguments are
// written inside it.
struct Generator {
    const char* name;
    Pixels (*make)();
};

// Names are matched exactly and the first match wins. load asks this table before the folder, so a
// file with one of these names is not read.
const Generator kGenerators[] = {
    {"noise", noise},
    {"wood", wood},
    {"brick", brick},
    {"plaster", plaster},
    {"tiles", tiles},
    {"earth", earth},
    {"asphalt", asphalt},
    {"grass",
     [] {
         return speckled({0.20f, 0.30f, 0.12f}, 12, 0.35f);
     }},
    {"dirt",
     [] {
         return speckled({0.36f, 0.28f, 0.20f}, 13, 0.3f);
     }},
    {"stone",
     [] {
         return speckled({0.48f, 0.48f, 0.47f}, 14, 0.25f);
     }},
    {"roof", roof},
    {"metal", metal},
    {"circle", [] { return disc(0.0f, 1.0f); }},
    {"ring", [] { return disc(0.84f, 1.0f); }},
    {"puff", puff},
    {"vignette", vignette},
    {"spinner", spinner},
    {"arrowUp",
     [] {
         return arrow({0.0f, 1.0f});
     }},
    {"arrowDown",
     [] {
         return arrow({0.0f, -1.0f});
     }},
    {"arrowLeft",
     [] {
         return arrow({-1.0f, 0.0f});
     }},
    {"arrowRight",
     [] {
         return arrow({1.0f, 0.0f});
     }},
    {"white", white},
    {"black",
     [] {
         return Pixels{1, 1, {0, 0, 0, 255}};
     }},
    {"icon-key", keyIcon},
    {"icon-carkey", carKeyIcon},
    {"icon-lighter", lighterIcon},
    {"icon-dynamite", dynamiteIcon},
    {"icon-hammer", hammerIcon},
    {"icon-pliers", pliersIcon},
    {"plate1", [] { return plate(1); }},
    {"plate2", [] { return plate(2); }},
    {"plate3", [] { return plate(3); }},
    {"plate4", [] { return plate(4); }},
    {"plate5", [] { return plate(5); }},
    {"plate6", [] { return plate(6); }},
    {"plate7", [] { return plate(7); }},
    {"plate8", [] { return plate(8); }},
};

} // namespace

float vignetteAlpha(float u, float v) {
    // The factor, the square root of 2, makes r exactly 1 in the corners. The middle of a side has
    // r = 0.71 and an alpha of about 0.53; inside r = 0.35 it is 0.
    float r = glm::length(glm::vec2(u, v) - 0.5f) * 1.41421356f;
    return 0.92f * glm::smoothstep(0.35f, 1.0f, r);
}

const std::vector<std::string>& generatedTextureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Generator& g : kGenerators) out.emplace_back(g.name);
        return out;
    }();
    return names;
}

Pixels generatePixels(const std::string& name) {
    for (const Generator& g : kGenerators) {
        if (name == g.name) return g.make();
    }
    // An image of width 0 tells load that no generator has this name.
    return {};
}

// Repeats names from kGenerators: a new repeating pattern must be added to both, or plainSurface
// will return the full pattern instead of its mean colour.
bool isTilingPattern(const std::string& name) {
    static const char* const patterns[] = {"noise",   "wood",  "brick", "plaster", "tiles", "earth",
                                           "asphalt", "grass", "dirt",  "stone",   "roof",  "metal"};
    return std::any_of(std::begin(patterns), std::end(patterns), [&](const char* p) { return name == p; });
}

Pixels meanColour(const Pixels& image) {
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // Guards the division below and reads past a buffer shorter than its stated size.
    if (count == 0 || image.rgba.size() < count * 4) return {};
    // The mean is taken over linear light, not stored bytes: half black and half white gives 188,
    // where averaging the bytes would give 128.
    auto toLinear = [](uint8_t v) {
        float c = static_cast<float>(v) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    auto toStored = [](double c) {
        double e = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
        return static_cast<uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
    };
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += toLinear(image.rgba[i * 4 + static_cast<size_t>(c)]);
        // Alpha is not gamma coded, so it is averaged as it stands.
        sum[3] += image.rgba[i * 4 + 3];
    }
    double n = static_cast<double>(count);
    return Pixels{1,
                  1,
                  {toStored(sum[0] / n), toStored(sum[1] / n), toStored(sum[2] / n),
                   static_cast<uint8_t>(std::lround(sum[3] / n))}};
}

// With no dots or slashes allowed, a name cannot lead out of the texture folder once readFile puts
// it in a path. 64 characters pass, 65 do not.
bool isPlainTextureName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Leaves the new texture bound to GL_TEXTURE_2D and hands its ownership to the caller.
GLuint uploadTexture(const Pixels& image, bool surface) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Pixels are packed without padding; both settings are global GL state, so they are set here
    // rather than assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Surfaces are painted in display colour; sRGB storage hands the shader linear values.
    GLint format = surface ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Clamping keeps linear filtering from mixing a sprite's opposite edges.
    GLint wrap = surface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A sprite gets no mipmaps, so its filter must not ask for them, or the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, surface ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (surface) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

TextureCache::~TextureCache() {
    for (Map* map : {&surfaces_, &sprites_, &plains_}) {
        for (auto& [name, texture] : *map) {
            // The maps hold white_ under each name that failed to load; it is skipped here and
            // deleted once at the end.
            if (texture != white_) glDeleteTextures(1, &texture);
        }
    }
    if (white_) glDeleteTextures(1, &white_);
}

void TextureCache::init(std::string folder, const RenderLog* log) {
    folder_ = std::move(folder);
    // Only the pointer is kept, so the log must live as long as textures may be loaded.
    log_ = log;
    white_ = uploadTexture(generatePixels("white"), false);
}

GLuint TextureCache::find(Map& map, const std::string& name, bool surface) {
    if (name.empty()) return white_;
    auto it = map.find(name);
    if (it != map.end()) return it->second;
    GLuint texture = load(name, surface);
    // Failures are stored as well, so a missing file is looked for once per map and not every
    // frame. A name asked for as both surface and sprite is uploaded twice, since the formats
    // differ.
    map.emplace(name, texture);
    return texture;
}

GLuint TextureCache::plainSurface(const std::string& name) {
    if (!isTilingPattern(name)) return surface(name);
    auto it = plains_.find(name);
    if (it != plains_.end()) return it->second;
    // Paints the whole pattern once to find its mean, then keeps a single texel. It goes up as a
    // surface because meanColour returns sRGB-coded bytes.
    GLuint texture = uploadTexture(meanColour(generatePixels(name)), true);
    plains_.emplace(name, texture);
    return texture;
}

GLuint TextureCache::load(const std::string& name, bool surface) {
    Pixels image = generatePixels(name);
    std::string why;
    if (image.width == 0) image = readFile(name, why);
    if (image.width > 0) return uploadTexture(image, surface);
    // warned_ is shared by surfaces and sprites, so a name that fails as both is reported once. An
    // empty `why` means there was no file to complain about.
    if (!warned_[name] && log_ && *log_)
        (*log_)(why.empty() ? "no texture named '" + name + "': drawn untextured"
                            : "texture '" + name + "' " + why + ": drawn untextured");
    warned_[name] = true;
    return white_;
}

Pixels readTextureFile(const std::string& path, std::string& why) {
    constexpr std::size_t kMaxFileBytes = 64u << 20;
    std::string bytes;
    why.clear();
    FileRead read = readRegularFile(path, kMaxFileBytes, bytes, why);
    // A missing file is not a fault of the file, so the reason is dropped and load says that no
    // such texture exists.
    if (read == FileRead::Missing) why.clear();
    if (read != FileRead::Ok) return {};
    // The size is in the header (the IHDR chunk right after the signature): a huge image is
    // refused before a pixel of it is decoded.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes hold the signature (8), the chunk's length (4), its type at 12, the width at 16 and
    // the height at 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        why = "is not a PNG image";
        return {};
    }
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 make 256. Read as unsigned, since a plain char
    // may be negative and would spoil the shifts.
    auto be32 = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        why = "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
              std::to_string(kMaxTextureSide) + " x " + std::to_string(kMaxTextureSide);
        return {};
    }
    // The stream reads `bytes` in place, so the string must outlive the decoding. The 64 MiB limit
    // above keeps its size within an int.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL_image close the stream, on failure too.
    SDL_Surface* loaded = stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr;
    if (!loaded) {
        why = std::string("cannot be decoded: ") + IMG_GetError();
        return {};
    }
    // Palette, grey and RGB images all become four bytes per pixel in R, G, B, A order, as
    // uploadTexture expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = std::string("cannot be converted: ") + SDL_GetError();
        return {};
    }
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    Pixels image{rgba->w, rgba->h, std::vector<uint8_t>(rowBytes * static_cast<std::size_t>(rgba->h))};
    // Copied row by row because the surface's pitch may exceed w * 4, while Pixels holds no
    // padding.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
        std::copy(row, row + rowBytes, image.rgba.begin() + static_cast<long>(static_cast<std::size_t>(y) * rowBytes));
    }
    SDL_FreeSurface(rgba);
    return image;
}

Pixels TextureCache::readFile(const std::string& name, std::string& why) const {
    // Leaves `why` empty, so an unusable name is reported like one that does not exist.
    if (folder_.empty() || !isPlainTextureName(name)) return {};
    return readTextureFile(folder_ + "/" + name + ".png", why);
}

} // namespace gk
