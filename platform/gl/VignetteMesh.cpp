/*
 * Draws a vignette from one static grid whose vertices hold a corner in 0..1 and a darkness, so
 * the fragment stage interpolates the darkness instead of working it out. init must succeed first,
 * since it links both programs and fills the buffer that draw and present share. draw puts just
 * the dark leading part of the grid over a rect; present covers the viewport with the whole grid
 * while copying a scene. Both leave their program and vertex array bound, and neither sets the
 * blend state, which is left to the caller.
 */
#include "platform/gl/VignetteMesh.h"

#include "platform/gl/Shaders.h"
#include "platform/gl/Textures.h"

#include <algorithm>
#include <vector>

namespace gk {

namespace {

// Cells a side: fine enough that the darkness, linear across a cell, stays within two levels of
// the painted texture's.
constexpr int kGrid = 24;

const char* kDarkenVertex = R"(
layout(location = 0) in vec3 aCornerAlpha;
uniform vec2 uScreen;
uniform vec4 uRect;
NOPERSPECTIVE out float vAlpha;
void main() {
    vAlpha = aCornerAlpha.z;
    vec2 p = uRect.xy + aCornerAlpha.xy * uRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sprite is black with the darkness as its alpha, tinted as any sprite is.
const char* kDarkenFragment = R"(
NOPERSPECTIVE in float vAlpha;
uniform vec4 uColor;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = uColor * vec4(0.0, 0.0, 0.0, vAlpha);
}
)";

const char* kCopyVertex = R"(
layout(location = 0) in vec3 aCornerAlpha;
NOPERSPECTIVE out vec2 vUv;
NOPERSPECTIVE out float vAlpha;
void main() {
    vUv = aCornerAlpha.xy;
    vAlpha = aCornerAlpha.z;
    gl_Position = vec4(aCornerAlpha.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Multiplying by one minus the darkness gives what blending black over the copy would: strength
// 0.5 and vertex darkness 0.4 leave 0.8 of the scene's colour.
const char* kCopyFragment = R"(
NOPERSPECTIVE in vec2 vUv;
NOPERSPECTIVE in float vAlpha;
uniform sampler2D uScene;
uniform float uStrength;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vec4(texture(uScene, vUv).rgb * (1.0 - uStrength * vAlpha), 1.0);
}
)";

// Two triangles a cell, the cells with some darkness first. The darkness grows outwards, so a
// cell whose four corners are clear is clear all over.
std::vector<float> gridVertices(GLsizei& ring) {
    std::vector<float> dark, clear;
    auto at = [](int i, int j) { return glm::vec2(static_cast<float>(i), static_cast<float>(j)) / static_cast<float>(kGrid); };
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            // Corners come from whole cell numbers, so neighbouring cells compute identical shared
            // corners and leave no cracks between them.
            const glm::vec2 corners[6] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)};
            float most = 0.0f;
            for (glm::vec2 c : corners) most = std::max(most, vignetteAlpha(c.x, c.y));
            std::vector<float>& out = most > 0.0f ? dark : clear;
            for (glm::vec2 c : corners) out.insert(out.end(), {c.x, c.y, vignetteAlpha(c.x, c.y)});
        }
    }
    // Three floats make a vertex. The count has to be taken before the clear cells are appended,
    // or draw would cover them too.
    ring = static_cast<GLsizei>(dark.size() / 3);
    dark.insert(dark.end(), clear.begin(), clear.end());
    return dark;
}

} // namespace

VignetteMesh::~VignetteMesh() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (darken_) glDeleteProgram(darken_);
    if (copy_) glDeleteProgram(copy_);
}

bool VignetteMesh::init(bool es, std::string& error) {
    darken_ = linkProgram(kDarkenVertex, kDarkenFragment, es, "", error);
    // Skipped when the first link fails, so `error` keeps that log. A program that did link stays
    // in its field for the destructor.
    copy_ = darken_ ? linkProgram(kCopyVertex, kCopyFragment, es, "", error) : 0;
    if (!copy_) return false;
    screen_ = glGetUniformLocation(darken_, "uScreen");
    rect_ = glGetUniformLocation(darken_, "uRect");
    color_ = glGetUniformLocation(darken_, "uColor");
    strength_ = glGetUniformLocation(copy_, "uStrength");
    scene_ = glGetUniformLocation(copy_, "uScene");
    glUseProgram(copy_);
    glUniform1i(scene_, 0);
    glUseProgram(0);
    std::vector<float> vertices = gridVertices(ring_);
    all_ = static_cast<GLsizei>(vertices.size() / 3);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this buffer along with the layout, so drawing later needs only the
    // vertex array bound.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void VignetteMesh::draw(const glm::vec4& rect, const glm::vec4& color, glm::ivec2 screen) {
    glUseProgram(darken_);
    glUniform2f(screen_, static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform4f(rect_, rect.x, rect.y, rect.z, rect.w);
    glUniform4f(color_, color.r, color.g, color.b, color.a);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, ring_);
}

void VignetteMesh::present(GLuint scene, float alpha) {
    glUseProgram(copy_);
    glUniform1f(strength_, alpha);
    // init set the sampler to unit 0, so texture unit 0 has to be the active one here.
    glBindTexture(GL_TEXTURE_2D, scene);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, all_);
}

} // namespace gk
