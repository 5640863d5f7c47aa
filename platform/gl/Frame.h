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

// Linear colour to what the display shows (sRGB-like gamma 2.2), as the shaders do.
glm::vec3 encodeForDisplay(glm::vec3 linear);

struct Frustum {
    std::array<glm::vec4, 6> planes{};  // xyz inward normal, w offset; inside when dot + w >= 0
};

struct FrameLights {
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 sunColor{0.0f};                   // zero: no directional light
    std::vector<glm::vec4> pointPositionRange;  // every point light that can light what the camera sees
    std::vector<glm::vec3> pointColor;
    glm::vec4 spotPositionRange{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 spotDirectionCos{0.0f, 0.0f, 1.0f, 1.0f};  // xyz direction, w cos(half angle)
    glm::vec3 spotColor{0.0f};                           // zero: no spot light
};

// The first directional light, the spot nearest the eye (the torch) and the point lights whose
// reach the camera can see. `out` keeps its storage, so a steady frame allocates nothing.
void gatherLights(const std::vector<LightView>& lights, glm::vec3 eye, const Frustum& frustum, FrameLights& out);

// The lights one mesh or batch is shaded with: at most `cap` point lights that reach its sphere,
// deepest first in their reach at the sphere's point nearest the eye (its centre for a small
// mesh, the eye itself for the ground the player stands on), and whether the torch reaches it.
struct DrawLights {
    int count = 0;
    std::array<glm::vec4, kMaxPointLights> positionRange{};
    std::array<glm::vec3, kMaxPointLights> color{};
    bool spot = false;
};
void chooseLights(const FrameLights& lights, glm::vec3 centre, float radius, glm::vec3 eye, int cap, DrawLights& out);

// Whether a sphere lies (partly) inside the spot's cone and range.
bool spotReaches(const FrameLights& lights, glm::vec3 centre, float radius);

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
