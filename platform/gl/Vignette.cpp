#include "platform/gl/Vignette.h"

#include "platform/gl/Shaders.h"

namespace gk {

namespace {

// Must match vignetteAlpha() in Textures.cpp, which paints the sprite.
const char* kAlpha = R"(
float vignetteAlpha(vec2 uv) {
    return 0.92 * smoothstep(0.35, 1.0, length(uv - 0.5) * 1.41421356);
}
)";

const char* kDarkenVertex = R"(
layout(location = 0) in vec2 aUv;
uniform vec2 uScreen;
uniform vec4 uRect;
NOPERSPECTIVE out vec2 vUv;
void main() {
    vUv = aUv;
    vec2 p = uRect.xy + aUv * uRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sprite is black with the darkness as its alpha, tinted as any sprite is.
const char* kDarkenFragment = R"(
NOPERSPECTIVE in vec2 vUv;
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = uColor * vec4(0.0, 0.0, 0.0, vignetteAlpha(vUv));
}
)";

// One triangle over the whole viewport: no seams between triangles to shade twice.
const char* kCopyVertex = R"(
NOPERSPECTIVE out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 2.0 : 0.0, gl_VertexID == 2 ? 2.0 : 0.0);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(
NOPERSPECTIVE in vec2 vUv;
uniform sampler2D uScene;
uniform float uStrength;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(texture(uScene, vUv).rgb * (1.0 - uStrength * vignetteAlpha(vUv)), 1.0);
}
)";

// The rect less its clear middle, as four bands round it (uv, two triangles each): the darkness
// starts at 0.35 of the half diagonal from the centre, outside a square of half side 0.175.
constexpr float kIn = 0.5f - 0.175f, kOut = 0.5f + 0.175f;
constexpr float kBands[4][4] = {{0, 0, 1, kIn}, {0, kOut, 1, 1}, {0, kIn, kIn, kOut}, {kOut, kIn, 1, kOut}};

std::string withAlpha(const char* body) { return std::string(kAlpha) + body; }

} // namespace

Vignette::~Vignette() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (darken_) glDeleteProgram(darken_);
    if (copy_) glDeleteProgram(copy_);
}

bool Vignette::init(bool es, std::string& error) {
    darken_ = linkProgram(kDarkenVertex, withAlpha(kDarkenFragment).c_str(), es, "", error);
    copy_ = darken_ ? linkProgram(kCopyVertex, withAlpha(kCopyFragment).c_str(), es, "", error) : 0;
    if (!copy_) return false;
    locateUniforms(darken_, {{&screen_, "uScreen"}, {&rect_, "uRect"}, {&color_, "uColor"}});
    locateUniforms(copy_, {{&strength_, "uStrength"}, {&scene_, "uScene"}});
    glUseProgram(copy_);
    glUniform1i(scene_, 0);
    glUseProgram(0);
    float vertices[4 * 12];
    float* v = vertices;
    for (const auto& b : kBands)
        for (float c : {b[0], b[1], b[2], b[1], b[2], b[3], b[0], b[1], b[2], b[3], b[0], b[3]}) *v++ = c;
    vao_ = makeFlatVertexArray(vertices, sizeof vertices, vbo_);
    return true;
}

void Vignette::draw(const glm::vec4& rect, const glm::vec4& color, glm::ivec2 screen) {
    glUseProgram(darken_);
    glUniform2f(screen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform4f(rect_, rect.x, rect.y, rect.z, rect.w);
    glUniform4f(color_, color.r, color.g, color.b, color.a);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 24);
}

void Vignette::present(GLuint scene, float alpha) {
    glUseProgram(copy_);
    glUniform1f(strength_, alpha);
    glBindTexture(GL_TEXTURE_2D, scene);
    // The copy's corners come from gl_VertexID; a vertex array must still be bound.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace gk
