#pragma once
// Named textures. A few are generated in code and tile seamlessly: "noise", "wood", "brick",
// "grass", "dirt", "stone", "roof", "metal" for surfaces and "circle", "ring", "spinner",
// "vignette", "white", "black" for the UI. Other names are read as NAME.png from the texture folder; a name that is
// neither draws untextured, with one warning.

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gk {

using RenderLog = std::function<void(const std::string& message)>;

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top first, sRGB-encoded colour, straight alpha
};

const std::vector<std::string>& generatedTextureNames();
// An empty image when `name` is not generated.
Pixels generatePixels(const std::string& name);
// The generated patterns that repeat over a surface ("wood", "brick", "earth"...), not the
// number plates, icons or sprites: what a cheap quality level draws as one flat colour.
bool isTilingPattern(const std::string& name);
// One pixel of `image`'s mean colour, averaged as light rather than as stored values, so a
// pattern and its flat colour send back the same light; empty for an empty image.
Pixels meanColour(const Pixels& image);
// The darkness of the "vignette" sprite at u, v in 0..1: none in the middle, 0.92 in the corners.
// Vignette.cpp works it out per pixel with the same formula.
float vignetteAlpha(float u, float v);
// Only letters, digits, '_' and '-': a scene file cannot point outside the texture folder.
bool isPlainTextureName(const std::string& name);

// The largest texture side read from a file, pixels: what every phone's GL takes, and 64 MiB
// decoded at most.
constexpr int kMaxTextureSide = 4096;
// NAME.png at `path` decoded to RGBA. Only a regular PNG file whose header gives both sides at
// most kMaxTextureSide is decoded; anything else is an empty image and `why` says what was
// wrong ("" when there is no file at all).
Pixels readTextureFile(const std::string& path, std::string& why);

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void init(std::string folder, const RenderLog* log); // needs a current context

    GLuint white() const { return white_; }
    // Surfaces: sampled as linear colour, repeating, mipmapped. The white texture when unknown.
    GLuint surface(const std::string& name) { return find(surfaces_, name, true); }
    // A tiling pattern as one texel of its mean colour, which spares the shader's fetches their
    // spread over the pattern; any other name is surface(name).
    GLuint plainSurface(const std::string& name);
    // UI sprites and overlays: display colour as stored, clamped at the edges.
    GLuint sprite(const std::string& name) { return find(sprites_, name, false); }

private:
    using Map = std::unordered_map<std::string, GLuint>;
    GLuint find(Map& map, const std::string& name, bool surface);
    GLuint load(const std::string& name, bool surface);
    Pixels readFile(const std::string& name, std::string& why) const;

    std::string folder_;
    const RenderLog* log_ = nullptr;
    GLuint white_ = 0;
    Map surfaces_;
    Map sprites_;
    Map plains_;
    std::unordered_map<std::string, bool> warned_;
};

GLuint uploadTexture(const Pixels& image, bool surface);

} // namespace gk
