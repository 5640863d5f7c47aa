#include "platform/gl/Shaders.h"

#include "platform/gl/Exposure.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace gk {

namespace {

// The vertex as pointMeshAttributes lays it out, read by the mesh and the sprite programs.
const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmissionWorldUv;
)";

// How much of a surface's own colour shows through the fog at a distance (metres) from the
// eye: 1 is clear. The mode and parameters are the renderer's fog: 0 none, 1 linear from
// params.y to params.z, 2 exponential with density params.x. Per vertex or per pixel, mesh or
// sprite, the fog is this one curve.
const char* kFogGlsl = R"(
float fogFactor(int mode, vec3 params, float distanceToEye) {
    if (mode == 1) return clamp((params.z - distanceToEye) / max(params.z - params.y, 0.001), 0.0, 1.0);
    if (mode == 2) return exp(-params.x * distanceToEye);
    return 1.0;
}
)";

// Colour and emission come per vertex in a batch; a mesh drawn on its own leaves those arrays
// off and sets them as the attributes' current values. The quality level's choices arrive as
// defines: SPECULAR, FOG_PER_PIXEL, RELIEF, POINT_LIGHTS and SPOT_LIGHTS.
const char* kMeshVertex = R"(
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
flat out int vWorldUv;
#ifndef FOG_PER_PIXEL
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmissionWorldUv.xyz;
    vWorldUv = aEmissionWorldUv.w > 0.5 ? 1 : 0;
#ifndef FOG_PER_PIXEL
    vFog = fogFactor(uFogMode, uFogParams, length(uCameraPosition - world.xyz));
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lighting runs in linear colour and is encoded for the display at the end. POINT_LIGHTS lamps
// are unrolled with constant indices; beyond its range a lamp's falloff is zero, so no lamp
// needs a branch.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
flat in int vWorldUv;
#ifndef FOG_PER_PIXEL
in float vFog;
#endif
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#if POINT_LIGHTS > 0
uniform vec4 uPointPositionRange[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
#if SPOT_LIGHTS > 0
uniform vec4 uSpotPositionRange[SPOT_LIGHTS];
uniform vec4 uSpotDirectionCos[SPOT_LIGHTS];
uniform vec3 uSpotColor[SPOT_LIGHTS];
uniform vec4 uSpotShape[SPOT_LIGHTS];
#endif
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform float uExposure;
layout(location = 0) out vec4 oColor;

float falloff(float distance, float range) {
    float x = clamp(distance / max(range, 0.001), 0.0, 1.0);
    float fade = 1.0 - x * x;
    return fade * fade / (1.0 + 9.0 * x * x);
}

vec3 shine(vec3 n, vec3 toLight, vec3 toEye, vec3 color) {
    float diffuse = max(dot(n, toLight), 0.0);
#ifdef SPECULAR
    // A power of 32 by squaring: pow() is costly on software rasterisers.
    float h = max(dot(n, normalize(toLight + toEye)), 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h;
    float specular = diffuse > 0.0 ? h * 0.2 : 0.0;
    return color * (diffuse + specular);
#else
    return color * diffuse;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    vec2 uv = vUv;
    if (vWorldUv == 1) {
        // Textures tile every two metres whatever the object's scale.
        vec3 a = abs(n);
        uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
        uv *= 0.5;
    }
    vec4 texel = texture(uTexture, uv);
    vec3 toEye = normalize(uCameraPosition - vWorld);
#ifdef RELIEF
    // The pattern's shading as height (up to 2 cm, fading out by 20 m where its slope
    // would only sparkle), tilting the normal by its slope across the screen: bump mapping
    // without tangents, as Mikkelsen has it. No extra texture read.
    float height = dot(texel.rgb, vec3(0.3, 0.59, 0.11)) * 0.02 * clamp(1.0 - 0.05 * length(uCameraPosition - vWorld), 0.0, 1.0);
    vec3 dx = dFdx(vWorld), dy = dFdy(vWorld);
    vec3 r1 = cross(dy, n), r2 = cross(n, dx);
    float det = dot(dx, r1);
    vec3 slope = dFdx(height) * r1 + dFdy(height) * r2;
    vec3 tilted = abs(det) * n - (det < 0.0 ? -1.0 : 1.0) * slope;
    if (dot(tilted, tilted) > 1e-20) n = normalize(tilted);
#endif

    vec3 light = uAmbient + shine(n, -uSunDirection, toEye, uSunColor);
#if POINT_LIGHTS > 0
    // Only the lamps that reach this mesh or batch were passed, nearest first.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPositionRange[i].xyz - vWorld;
        float distance = length(d);
        vec3 toLight = d / max(distance, 0.0001);
        light += shine(n, toLight, toEye, uPointColor[i]) * falloff(distance, uPointPositionRange[i].w);
    }
#endif
#if SPOT_LIGHTS > 0
    // The torch and shaded lamps: full inside the inner cone, soft to nothing at the outer one,
    // the spill's share round it; falling off with the square of the distance (held finite within
    // 2.2 m of the bulb, so a torch held to a wall makes a bright pool, not a blinding one) and
    // faded out smoothly at the range.
    for (int i = 0; i < SPOT_LIGHTS; ++i) {
        vec3 s = uSpotPositionRange[i].xyz - vWorld;
        float d2 = dot(s, s);
        vec3 toSpot = s * inversesqrt(max(d2, 1e-8));
        float along = dot(-toSpot, uSpotDirectionCos[i].xyz);
        // Ramps rather than smoothsteps, their slopes worked out beforehand (SpotLight::shape).
        vec4 shape = uSpotShape[i];
        float cone = clamp((along - uSpotDirectionCos[i].w) * shape.x, 0.0, 1.0);
        cone = max(cone * cone, shape.z * clamp((along - shape.w) * shape.y, 0.0, 1.0));
        float r = d2 / max(uSpotPositionRange[i].w * uSpotPositionRange[i].w, 1e-6);
        float window = clamp(1.0 - r * r, 0.0, 1.0);
        light += shine(n, toSpot, toEye, uSpotColor[i]) * cone * window * window / (5.0 + d2);
    }
#endif

    vec3 color = vColor.rgb * texel.rgb * light + vEmission;
#ifdef FOG_PER_PIXEL
    if (uFogMode != 0) color = mix(uFogColor, color, fogFactor(uFogMode, uFogParams, length(uCameraPosition - vWorld)));
#else
    color = mix(uFogColor, color, vFog);
#endif
    // Exposed (the player's brightness) and rolled off towards the white point, fog included.
    oColor = vec4(toneMap(color, uExposure), vColor.a * texel.a);
}
)";

// The light of a sprite is the same over it, so it is tone mapped at its corners and only
// tinted by the texture per pixel: exact for the white puff, and no curve or gamma per pixel of
// a cloud that covers the screen several times over. A puff's rim is cooler than its middle:
// its glow reddened (each channel weighed by its share of the brightest) and dimmer, its lit
// colour darker, so fire has a hot core and dark edges and smoke some depth.
const char* kSpriteVertex = R"(
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLight;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform float uExposure;
out vec2 vUv;
out vec4 vShown;
#ifdef PUFF
out vec3 vRim;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float fog = fogFactor(uFogMode, uFogParams, length(uCameraPosition - world.xyz));
    vec3 lit = aColor.rgb * uLight;
    vec3 glow = aEmissionWorldUv.xyz;
    vShown = vec4(toneMap(mix(uFogColor, lit + glow, fog), uExposure), aColor.a);
#ifdef PUFF
    float peak = max(max(glow.r, glow.g), max(glow.b, 1e-4));
    vRim = toneMap(mix(uFogColor, lit * 0.55 + glow * glow * (0.35 / peak), fog), uExposure);
#endif
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// PUFF: the round cloud of fire and smoke worked out here rather than read from the "puff"
// texture, which on a software rasteriser cost half of an explosion's sprites. Its outline is
// lumpy (the third and fourth harmonics of the angle, as polynomials: no trigonometry per
// pixel), and each particle is turned its own way, so no two puffs look alike; firm inside,
// soft at the edge, the rim's colour towards the middle's.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vShown;
#ifdef PUFF
in vec3 vRim;
#endif
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
#ifdef PUFF
    vec2 d = vUv * 2.0 - 1.0;
    float x2 = d.x * d.x, y2 = d.y * d.y;
    float lumps = 0.16 * d.x * (x2 - 3.0 * y2) + 0.48 * d.x * d.y * (x2 - y2);
    float body = clamp(1.0 - 1.3 * (x2 + y2 + lumps), 0.0, 1.0);
    vec3 color = mix(vRim, vShown.rgb, body * body);
    oColor = vec4(color, vShown.a * min(body * 4.0, 1.0));
#else
    oColor = vShown * texture(uTexture, vUv);
#endif
}
)";

// Places a unit quad in pixels: uRect is corner and size, uRotation the cosine and sine of a turn
// about uPivot. The turn happens in pixels, before the division by uScreen, so a rectangle keeps
// its shape on a screen that isn't square. With uRect (100, 100, 200, 50), no turn and an 800 x
// 600 screen, corner (1, 1) lands on pixel (300, 150), which is (-0.25, -0.5) in clip space. Pixel
// y = 0 maps to -1, the bottom edge in GL.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;
uniform vec2 uPivot;
uniform vec2 uRotation;
uniform vec4 uUvRect;
NOPERSPECTIVE out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw - uPivot;
    p = vec2(p.x * uRotation.x - p.y * uRotation.y, p.x * uRotation.y + p.y * uRotation.x) + uPivot;
    vUv = mix(uUvRect.xy, uUvRect.zw, aCorner);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Writes the product as it is, without the 1/2.2 encoding the mesh shader ends with, so uColor is
// given in display values. A plain rectangle needs a white texture bound to come out in exactly
// uColor.
const char* kUiFragment = R"(
NOPERSPECTIVE in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = uColor * texture(uTexture, vUv);
}
)";

// Returns a shader the caller must delete, or 0 after deleting it here and putting the log in
// `error`; on success `error` is left untouched.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log. One zeroed char
    // at the least keeps log.data() a valid, empty string for the message below.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GLuint linkProgram(const char* vertex, const char* fragment, bool es, const std::string& defines, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, shaderSource(vertex, es, defines), error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, shaderSource(fragment, es, defines), error);
    if (!fs) {
        // The vertex shader has already compiled and belongs to no program yet, so it has to be
        // freed here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only flags it: the program keeps both alive, and they go when it
    // is deleted. Dropping them before the status check covers the success and failure paths at
    // once.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    // A longer link log is cut to fit, and GL still ends it with a zero.
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
}

void locateUniforms(GLuint program, std::initializer_list<UniformSlot> slots) {
    for (const UniformSlot& slot : slots) *slot.location = glGetUniformLocation(program, slot.name);
}

void pointMeshAttributes(GLuint attributes, GLsizei floats) {
    size_t offset = 0;
    for (GLuint a = 0; a < attributes && a < kMeshAttributes; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, kMeshAttributeSizes[a], GL_FLOAT, GL_FALSE,
                              floats * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(kMeshAttributeSizes[a]);
    }
}

GLuint makeFlatVertexArray(const float* points, GLsizeiptr bytes, GLuint& vbo) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, bytes, points, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return vao;
}

std::string shaderSource(const char* body, bool es, const std::string& defines) {
    // Flat 2D draws interpolate without the divide by depth; OpenGL ES 3.0 has no such qualifier.
    std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n#define NOPERSPECTIVE\n"
                          : "#version 330 core\n#define NOPERSPECTIVE noperspective\n";
    // The version directive has to come before everything but blanks and comments, and the defines
    // must precede the body whose #if lines test them.
    return head + defines + body;
}

int MeshVariant::index() const {
    int lamps = std::clamp(pointLights, 0, kMaxPointLights);
    int spots = std::clamp(spotLights, 0, kMaxSpotLights);
    return (((((relief ? 1 : 0) * 2 + (specular ? 1 : 0)) * 2 + (fogPerPixel ? 1 : 0)) * (kMaxPointLights + 1) +
             lamps) *
            (kMaxSpotLights + 1)) +
           spots;
}

bool buildMeshProgram(bool es, const MeshVariant& variant, MeshProgram& p, std::string& error) {
    std::string defines;
    if (variant.specular) defines += "#define SPECULAR\n";
    if (variant.fogPerPixel) defines += "#define FOG_PER_PIXEL\n";
    if (variant.relief) defines += "#define RELIEF\n";
    p.pointLights = std::clamp(variant.pointLights, 0, kMaxPointLights);
    p.spotLights = std::clamp(variant.spotLights, 0, kMaxSpotLights);
    defines += "#define POINT_LIGHTS " + std::to_string(p.pointLights) + "\n";
    defines += "#define SPOT_LIGHTS " + std::to_string(p.spotLights) + "\n";
    std::string vertex = std::string(kMeshInputs) + kFogGlsl + kMeshVertex;
    std::string fragment = std::string(kToneMapGlsl) + kFogGlsl + kMeshFragment;
    p.id = linkProgram(vertex.c_str(), fragment.c_str(), es, defines, error);
    if (!p.id) return false;
    locateUniforms(p.id, {{&p.model, "uModel"},
                          {&p.normalMatrix, "uNormalMatrix"},
                          {&p.viewProjection, "uViewProjection"},
                          {&p.texture, "uTexture"},
                          {&p.ambient, "uAmbient"},
                          {&p.cameraPosition, "uCameraPosition"},
                          {&p.sunDirection, "uSunDirection"},
                          {&p.sunColor, "uSunColor"},
                          {&p.pointPositionRange, "uPointPositionRange"},
                          {&p.pointColor, "uPointColor"},
                          {&p.spotPositionRange, "uSpotPositionRange"},
                          {&p.spotDirectionCos, "uSpotDirectionCos"},
                          {&p.spotColor, "uSpotColor"},
                          {&p.spotShape, "uSpotShape"},
                          {&p.fogMode, "uFogMode"},
                          {&p.fogColor, "uFogColor"},
                          {&p.fogParams, "uFogParams"},
                          {&p.exposure, "uExposure"}});
    return true;
}

bool buildSpriteProgram(bool es, bool puff, SpriteProgram& p, std::string& error) {
    std::string vertex = std::string(kMeshInputs) + kToneMapGlsl + kFogGlsl + kSpriteVertex;
    p.id = linkProgram(vertex.c_str(), kSpriteFragment, es, puff ? "#define PUFF\n" : "", error);
    if (!p.id) return false;
    locateUniforms(p.id, {{&p.model, "uModel"},
                          {&p.viewProjection, "uViewProjection"},
                          {&p.cameraPosition, "uCameraPosition"},
                          {&p.texture, "uTexture"},
                          {&p.light, "uLight"},
                          {&p.fogMode, "uFogMode"},
                          {&p.fogColor, "uFogColor"},
                          {&p.fogParams, "uFogParams"},
                          {&p.exposure, "uExposure"}});
    return true;
}

bool buildUiProgram(bool es, UiProgram& p, std::string& error) {
    p.id = linkProgram(kUiVertex, kUiFragment, es, "", error);
    if (!p.id) return false;
    locateUniforms(p.id, {{&p.screen, "uScreen"},
                          {&p.rect, "uRect"},
                          {&p.pivot, "uPivot"},
                          {&p.rotation, "uRotation"},
                          {&p.uvRect, "uUvRect"},
                          {&p.color, "uColor"},
                          {&p.texture, "uTexture"}});
    return true;
}

} // namespace gk
