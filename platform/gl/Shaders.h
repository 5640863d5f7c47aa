#pragma once
// The renderer's two programs: lit meshes and flat UI quads. The sources are written once for
// GLSL 330 core and GLSL ES 3.00; only the first lines differ.

#include <epoxy/gl.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace gk {

constexpr int kMaxPointLights = 8;
constexpr int kMaxSpotLights = 4;

// The mesh and sprite programs' vertex, input by input in location order: position, normal and
// uv (a mesh's own vertex, the first three), colour and emission with its world-uv flag.
constexpr GLuint kMeshAttributes = 5;
constexpr GLint kMeshAttributeSizes[kMeshAttributes] = {3, 3, 2, 4, 4}; // floats of each input

// Where a mesh's colour and emission (xyz) with its world-uv flag (w) come in: per vertex in a
// batch, as the attributes' current values for a mesh drawn on its own.
constexpr GLuint kColorAttribute = 3;
constexpr GLuint kEmissionAttribute = 4;

// Points the first `attributes` of the inputs above (tightly packed, `floats` a vertex) into the
// bound array buffer, for the bound vertex array.
void pointMeshAttributes(GLuint attributes, GLsizei floats);

// What a quality level and a draw's lights change in the mesh program; each variant is built
// when first needed. The lamps and the torch are compiled in rather than switched by uniforms:
// a software rasteriser runs every branch and loop of a shader for every pixel whatever a
// uniform says, and a lamp loop with a uniform count cost a third of the village frame on
// llvmpipe even where no lamp reached.
struct MeshVariant {
    bool specular = true;    // highlights; default on
    bool fogPerPixel = true; // fog per pixel, else per vertex; default per pixel
    int pointLights = 0;     // lamps shading the draw, 0..kMaxPointLights; default none
    int spotLights = 0;      // spots (the torch) shading the draw, 0..kMaxSpotLights; default none
    bool relief = false;     // the texture's shading tilts the normal; default off

    // Its slot among all the variants, 0..kMeshVariants-1.
    int index() const;
};
constexpr int kMeshVariants = 2 * 2 * 2 * (kMaxPointLights + 1) * (kMaxSpotLights + 1);

struct MeshProgram {
    GLuint id = 0;
    GLint model = -1, normalMatrix = -1, viewProjection = -1;
    GLint texture = -1;
    GLint ambient = -1, cameraPosition = -1, sunDirection = -1, sunColor = -1;
    GLint pointPositionRange = -1, pointColor = -1;
    GLint spotPositionRange = -1, spotDirectionCos = -1, spotColor = -1, spotShape = -1;
    GLint fogMode = -1, fogColor = -1, fogParams = -1;
    GLint exposure = -1;
    int pointLights = 0;          // the variant's lamps, as many as it reads
    int spotLights = 0;           // the variant's spots, as many as it reads
    std::uint64_t cameraPass = 0; // the camera pass its per-camera uniforms were set for
};

// Glowing and see-through sprites (fire, smoke, sparks): lit once per draw on the CPU at the
// sprite's centre (lightAt in Frame.h) instead of per pixel, fogged and tone mapped at its
// corners, tinted by its texture per pixel. An explosion's sprites cover the screen several times over; the mesh program's
// per-pixel lamps there were most of the frame.
struct SpriteProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, cameraPosition = -1, texture = -1;
    GLint light = -1, fogMode = -1, fogColor = -1, fogParams = -1, exposure = -1;
    std::uint64_t cameraPass = 0; // the camera pass its per-camera uniforms were set for
};

struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, rect = -1, pivot = -1, rotation = -1, uvRect = -1, color = -1, texture = -1;
};

// The full source of one stage: the version line (and precision for ES) and `defines` before `body`.
std::string shaderSource(const char* body, bool es, const std::string& defines = "");

// A program of two stages built from `shaderSource`; 0 with the compiler's or linker's log in `error`.
GLuint linkProgram(const char* vertex, const char* fragment, bool es, const std::string& defines, std::string& error);

// Where a program's uniform `name` is to be kept: -1 when the program has none of that name.
struct UniformSlot {
    GLint* location;  // where the location goes
    const char* name; // the uniform's name in the sources
};

// Each slot's location in `program`, looked up by its name.
void locateUniforms(GLuint program, std::initializer_list<UniformSlot> slots);

// A vertex array of 2D points (two floats each, `bytes` in all) at location 0, where the flat
// programs read their corners; its buffer's name in `vbo`. Needs a current context.
GLuint makeFlatVertexArray(const float* points, GLsizeiptr bytes, GLuint& vbo);

// False with the compiler's log in `error` when a program does not build.
bool buildMeshProgram(bool es, const MeshVariant& variant, MeshProgram& program, std::string& error);
bool buildUiProgram(bool es, UiProgram& program, std::string& error);
// `puff`: the "puff" cloud worked out per pixel instead of read from a texture.
bool buildSpriteProgram(bool es, bool puff, SpriteProgram& program, std::string& error);

} // namespace gk
