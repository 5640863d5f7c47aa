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

// Linear colour to what the display shows (sRGB-like gamma 2.2), as the shaders do.
glm::vec3 encodeForDisplay(glm::vec3 linear);

struct FrameLights {
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 sunColor{0.0f};                   // zero: no directional light
    int pointCount = 0;
    std::array<glm::vec4, kMaxPointLights> pointPositionRange{};
    std::array<glm::vec3, kMaxPointLights> pointColor{};
    glm::vec4 spotPositionRange{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 spotDirectionCos{0.0f, 0.0f, 1.0f, 1.0f};  // xyz direction, w cos(half angle)
    glm::vec3 spotColor{0.0f};                           // zero: no spot light
};

// The first directional light, the spot nearest the eye and the point lights that reach nearest
// to it (up to kMaxPointLights). `scratch` is reused so a frame allocates nothing.
void gatherLights(const std::vector<LightView>& lights, glm::vec3 eye, std::vector<int>& scratch, FrameLights& out);

// A sphere round a mesh as placed in the world.
glm::vec3 boundsCentre(const glm::mat4& world);
float boundsRadius(const MeshDraw& draw);

// Which of the gathered point lights can reach a sphere: bit i for light i.
int pointLightMask(const FrameLights& lights, glm::vec3 centre, float radius);

// The radius of a sphere round each primitive (all are centred on their origin), in its own units.
float meshRadius(MeshKind kind);

struct Frustum {
    std::array<glm::vec4, 6> planes{};  // xyz inward normal, w offset; inside when dot + w >= 0
};
Frustum frustumOf(const glm::mat4& viewProjection);
bool sphereVisible(const Frustum& frustum, glm::vec3 centre, float radius);

// The meshes a camera sees, in drawing order: solid ones nearest first (hidden surfaces then cost
// little to shade), see-through ones farthest first (so they blend over what lies behind).
// Returns how many of `order` are solid. `order` and `keys` are reused between frames.
size_t orderMeshes(const std::vector<MeshDraw>& meshes, const glm::mat4& viewProjection, glm::vec3 eye,
                   std::vector<int>& order, std::vector<float>& keys);

// Where a text of `textSize` pixels sits inside `rect` (x, y, width, height, y up) for alignment
// 0..8: a 3 x 3 grid read from the top left, 4 centred. Whole pixels, so glyphs stay sharp.
glm::vec4 placeText(const glm::vec4& rect, int align, glm::ivec2 textSize);

} // namespace gk
