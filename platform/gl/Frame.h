#pragma once
// The arithmetic of one frame that needs no GL: viewports, the projection for the left-handed
// eye space, light selection and text placement.

#include "engine/RenderView.h"
#include "platform/gl/Shaders.h"

#include <array>
#include <vector>

namespace gk {

// Normalised x, y, width, height into whole pixels of `screen`.
glm::ivec4 viewportPixels(const glm::vec4& normalised, glm::ivec2 screen);

// Perspective for an eye space with +z forward (the view matrix is world to eye in the
// left-handed world), shifted on screen by the camera's shake in pixels.
glm::mat4 cameraProjection(const CameraView& camera, glm::ivec2 viewportSize);

// The eye's world position, from the view matrix (the camera's own field may lag behind).
glm::vec3 eyePosition(const glm::mat4& view);

// Normals through the cofactor matrix: equal to the inverse transpose up to scale, and still
// defined when a scale of zero flattens the object.
glm::mat3 normalMatrix(const glm::mat4& world);

// A mirroring scale turns the triangles over.
bool mirrored(const glm::mat4& world);

struct Frustum {
    std::array<glm::vec4, 6> planes{}; // xyz inward normal, w offset; inside when dot + w >= 0
};

// A spot light as the mesh shaders take it.
struct SpotLight {
    glm::vec4 positionRange{0.0f, 0.0f, 0.0f, 1.0f}; // world position; range, metres
    glm::vec4 directionCos{0.0f, 0.0f, 1.0f, 1.0f};  // xyz the way it shines, w cos(half the outer angle)
    glm::vec3 color{0.0f};                           // linear RGB times intensity
    // The soft edge and the spill as ramps of the cosine off the axis: x 1 / (cos inner − cos
    // outer), the edge's slope; y 1 / (cos outer − cos spill), the spill's; z the spill's share;
    // w cos(half the spill's angle), where the spill starts.
    glm::vec4 shape{1.0f, 1.0f, 0.0f, 1.0f};
};

// A spot as the shaders take it: its soft edge between the inner and outer angles, and its spill
// (if any) over a cone twice as wide as the outer one (at most 160 degrees across).
SpotLight spotLight(const LightView& light);

struct FrameLights {
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f}; // the way the light travels
    glm::vec3 sunColor{0.0f};                  // zero: no directional light
    std::vector<glm::vec4> pointPositionRange; // every point light that can light what the camera sees
    std::vector<glm::vec3> pointColor;
    std::vector<SpotLight> spots; // every spot light that can light what the camera sees
};

// The first directional light, and the point and spot lights whose reach the camera can see.
// `out` keeps its storage, so a steady frame allocates nothing.
void gatherLights(const std::vector<LightView>& lights, const Frustum& frustum, FrameLights& out);

// The lights one mesh or batch is shaded with: at most `pointCap` point lights and `spotCap`
// spot lights that reach its sphere, each kind deepest first in their reach at the sphere's
// point nearest the eye (its centre for a small mesh, the eye itself for the ground the player
// stands on).
struct DrawLights {
    int count = 0;
    std::array<glm::vec4, kMaxPointLights> positionRange{};
    std::array<glm::vec3, kMaxPointLights> color{};
    int spotCount = 0;
    std::array<glm::vec4, kMaxSpotLights> spotPositionRange{};
    std::array<glm::vec4, kMaxSpotLights> spotDirectionCos{};
    std::array<glm::vec3, kMaxSpotLights> spotColor{};
    std::array<glm::vec4, kMaxSpotLights> spotShape{};
};
void chooseLights(const FrameLights& lights, glm::vec3 centre, float radius, glm::vec3 eye, int pointCap, int spotCap,
                  DrawLights& out);

// The light arriving at `point` from the chosen lamps and spots, the ambient and half the moon
// (a sprite faces every way at once), worked out as the mesh shader does for a lit surface
// facing each light: what a glowing or see-through sprite is lit with.
glm::vec3 lightAt(const DrawLights& lights, glm::vec3 point, glm::vec3 ambient, glm::vec3 sunColor);

// Whether a draw is a sprite (SpriteProgram): a see-through quad, or anything that adds its light.
bool drawnAsSprite(const MeshDraw& draw);

// Whether a sphere lies (partly) inside the spot's cone (its spill's, when it spills) and range.
bool spotReaches(const SpotLight& spot, glm::vec3 centre, float radius);

// A sphere round a mesh as placed in the world.
glm::vec3 boundsCentre(const glm::mat4& world);
float boundsRadius(const MeshDraw& draw);

// The radius of a sphere round each primitive (all are centred on their origin), in its own units.
float meshRadius(MeshKind kind);

Frustum frustumOf(const glm::mat4& viewProjection);
bool sphereVisible(const Frustum& frustum, glm::vec3 centre, float radius);

// The meshes a camera sees, in drawing order: solid ones nearest first (hidden surfaces then cost
// little to shade), see-through ones farthest first (so they blend over what lies behind).
// Returns how many of `order` are solid. `order` and `keys` are reused between frames. With
// `candidates`, only those indices of `meshes` are considered.
size_t orderMeshes(const std::vector<MeshDraw>& meshes, const glm::mat4& viewProjection, glm::vec3 eye,
                   std::vector<int>& order, std::vector<float>& keys, const std::vector<int>* candidates = nullptr);

// Where a text of `textSize` pixels sits inside `rect` (x, y, width, height, y up) for alignment
// 0..8: a 3 x 3 grid read from the top left, 4 centred. Whole pixels, so glyphs stay sharp.
glm::vec4 placeText(const glm::vec4& rect, int align, glm::ivec2 textSize);

} // namespace gk
