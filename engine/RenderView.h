#pragma once
// What one frame shows, collected by the engine from the active scene and handed to a renderer.
// Headless runs build it only when asked (screenshots, benchmarks); the desktop renderer draws it.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace gk {

// The primitives at scale 1: box 1 m, sphere 1 m across, capsule and cylinder 2 m tall with a
// 0.5 m radius, cone 1 m, plane 10 × 10 m facing +y, quad 1 × 1 m facing -z.
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

struct Material {
    glm::vec4 color{1.0f};    // base colour, linear RGBA; default white
    glm::vec3 emission{0.0f}; // added light, linear RGB; default none
    std::string texture;      // optional texture name (generated or under data/textures)
    bool additive = false;    // adds its light to what lies behind (fire, sparks); default off

    bool operator==(const Material&) const = default;
};

// Drawn after the solid meshes, farthest first, reading depth without writing it.
inline bool seeThrough(const Material& m) { return m.additive || m.color.a < 0.999f; }

struct MeshDraw {
    MeshKind mesh = MeshKind::Box;
    glm::mat4 world{1.0f}; // object to world
    Material material;
    // Stable for the mesh renderer's life, so the renderer can merge meshes that stay where they
    // are into batches. 0: drawn on its own every frame.
    std::uint32_t id = 0;

    bool operator==(const MeshDraw&) const = default;
};

enum class FogMode { Linear, Exponential };

struct Fog {
    bool enabled = false; // the global fog switch as it stood when this camera drew
    FogMode mode = FogMode::Exponential;
    glm::vec3 color{0.02f, 0.03f, 0.05f};
    float density = 0.04f; // exponential fog, per metre
    float start = 10.0f;   // linear fog, metres
    float end = 60.0f;     // linear fog, metres

    bool operator==(const Fog&) const = default;
};

// Scene-wide rendering switches that components change (the fog switch among them).
struct RenderSettings {
    Fog fog{true};
    // Linear RGB: a dark house at night's, unless an AmbientLight (the moon's sky) is shown.
    glm::vec3 ambient{0.016f, 0.018f, 0.026f};
    float brightness = 1.0f; // the player's setting, 0.5..2: moves the exposure of the scene's light
};

struct CameraView {
    glm::mat4 view{1.0f};      // world to eye (left-handed world, z forward)
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.1f;    // metres
    float farPlane = 500.0f;   // metres
    float depth = 0.0f;        // draw order: lower first
    bool clearColor = true;    // clear colour and depth before drawing; else depth only
    glm::vec4 background{0.01f, 0.015f, 0.03f, 1.0f};
    glm::vec4 viewport{0, 0, 1, 1}; // normalised x, y, width, height
    glm::vec3 position{0.0f};       // world position, for lighting and the listener
    glm::vec2 shake{0.0f};          // screen-space offset of a vibration shake, pixels
    Fog fog;

    bool operator==(const CameraView&) const = default;
};

enum class LightKind { Directional, Point, Spot };

struct LightView {
    LightKind kind = LightKind::Point;
    glm::vec3 position{0.0f};      // world, point and spot
    glm::vec3 direction{0, -1, 0}; // world, directional and spot
    glm::vec3 color{1.0f};         // linear RGB times intensity
    float range = 10.0f;           // metres, point and spot
    float spotAngle = 45.0f;       // spot: full cone angle at whose edge the light ends, degrees
    float innerSpotAngle = 30.0f;  // spot: full cone angle of full light, degrees; the edge softens between
    float spill = 0.0f;            // spot: share of the light that falls round the cone, 0..1

    bool operator==(const LightView&) const = default;
};

// UI in screen pixels, origin bottom left, y up, in drawing order. UI and overlay colours are
// display colours; scene colours (materials, lights) are linear.
struct UiDraw {
    enum Kind { Rect, Text } kind = Rect;
    glm::vec4 rect{0.0f};  // x, y, width, height
    float rotation = 0.0f; // degrees about the rect's pivot, counter-clockwise
    glm::vec2 pivot{0.5f}; // normalised inside the rect
    glm::vec4 color{1.0f};
    std::string sprite;         // Rect: optional texture name
    std::string text;           // Text: the string
    float fontSize = 24.0f;     // Text: pixels
    int align = 4;              // Text: 0..8 as a 3 × 3 grid from top left; 4 centred
    bool handwriting = false;   // Text: in the game's handwriting instead of its print
    glm::vec4 backing{0.0f};    // Text: a box behind the glyphs; alpha 0 none
    glm::vec2 backingPad{0.0f}; // Text: how far the box reaches past the glyphs, pixels

    bool operator==(const UiDraw&) const = default;
};

// A full-screen texture drawn by an onGui pass (the fade overlay).
struct OverlayDraw {
    int depth = 0;         // higher draws first (further back)
    glm::vec4 color{1.0f}; // tint and alpha
    std::string texture;   // empty: a plain colour

    bool operator==(const OverlayDraw&) const = default;
};

// What one graphics quality level costs the renderer. The interface is always drawn at the
// window's full resolution; only the scene is scaled.
struct RenderQuality {
    float renderScale = 1.0f;   // the scene's drawing size against the window, (0, 1]; default 1
    int pointLightsPerMesh = 8; // point lights shading one mesh or batch, 0..8; default 8
    bool specular = true;       // highlights from the lamps and the torch; default on
    bool fogPerPixel = true;    // fog worked out per pixel, else per vertex; default per pixel
    // Surface textures blended between two mip levels (trilinear), else read from the nearest
    // level (bilinear): the same near the eye, a seam on the far ground, a twentieth of the
    // frame on a software renderer; default on.
    bool trilinear = true;
    int spotLightsPerMesh = 4; // spot lights (the torch, shaded lamps) shading one mesh, 0..4; default 4
    // The tiling patterns of wood, brick, plaster, earth and the like, else each drawn as its
    // flat mean colour (plates, icons and sprites keep their pictures); default on.
    bool surfacePatterns = true;
    // The patterns' relief: their shading read as height tilts the surface per pixel, so the
    // torch and the lamps rake across brick, planks and plaster; default on.
    bool relief = true;

    bool operator==(const RenderQuality&) const = default;
};

constexpr int kQualityLevels = 5;
constexpr int kDefaultQualityLevel = 2;

// Levels 0..4, low to ultra; an index outside is clamped. The default level is the one meant to
// keep the village at 60 frames a second on a two-core software renderer, and the highest at 30:
// check them with bench_render's BM_GameVillageFrame (README) whenever the scene or the shaders
// grow. On such a renderer each pass over the whole window (the scene's copy, a full-screen
// sprite) costs about as much as shading the scene at half size, hence the small scales.
inline RenderQuality renderQuality(int level) {
    constexpr RenderQuality levels[kQualityLevels] = {
        {0.35f, 1, false, true, false, 1, false, false}, {0.45f, 2, false, true, false, 2, false, false},
        {0.5f, 2, false, true, false, 2, true, false},   {0.75f, 2, true, true, false, 2, true, false},
        {1.0f, 4, true, true, true, 4, true, true},
    };
    return levels[level < 0 ? 0 : level >= kQualityLevels ? kQualityLevels - 1 : level];
}

struct RenderView {
    glm::ivec2 screen{1280, 720};
    RenderQuality quality; // default: everything at full detail
    glm::vec3 ambient{0.05f, 0.06f, 0.09f};
    float brightness = 1.0f;         // the player's brightness, 0.5..2: moves the exposure of the scene's light
    std::vector<CameraView> cameras; // sorted by depth
    std::vector<MeshDraw> meshes;
    std::vector<LightView> lights;
    std::vector<UiDraw> ui;
    std::vector<OverlayDraw> overlays;

    void clear() {
        cameras.clear();
        meshes.clear();
        lights.clear();
        ui.clear();
        overlays.clear();
    }

    bool operator==(const RenderView&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const RenderView& view) = 0;
    // Writes what the last frame showed as a PNG; false with `error` filled on failure.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

} // namespace gk
