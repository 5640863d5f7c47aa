#pragma once
// The built-in "vignette" sprite drawn as a mesh instead of a textured quad. A full-screen quad
// is the dearest thing a software rasteriser draws: on two llvmpipe threads a blended one costs
// about a sixth of the village frame, and reading a texture across it nearly doubles that. The
// grid carries the darkness in its vertices and leaves out the cells of the clear middle. When the
// vignette is the first thing drawn over a scene that was drawn smaller than the window, the
// scaled copy of the scene to the window darkens as it goes, and the vignette costs nothing.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>

namespace gk {

class VignetteMesh {
public:
    VignetteMesh() = default;
    ~VignetteMesh();
    VignetteMesh(const VignetteMesh&) = delete;
    VignetteMesh& operator=(const VignetteMesh&) = delete;

    // Builds the programs and the grid; needs a current context. False with the log in `error`.
    bool init(bool es, std::string& error);
    // Darkens `rect` (x, y, width, height in pixels, y up) of a `screen` of that many pixels as
    // the sprite tinted by `color` would, with the UI's blending.
    void draw(const glm::vec4& rect, const glm::vec4& color, glm::ivec2 screen);
    // Copies `scene` over the whole screen, scaled and filtered, darkened by a vignette of
    // strength `alpha` (the sprite's alpha; 0: a plain copy). Blending off.
    void present(GLuint scene, float alpha);

private:
    GLuint darken_ = 0, copy_ = 0, vao_ = 0, vbo_ = 0;
    GLint screen_ = -1, rect_ = -1, color_ = -1, strength_ = -1, scene_ = -1;
    GLsizei ring_ = 0;   // vertices of the cells with some darkness, first in the buffer
    GLsizei all_ = 0;    // all the grid's vertices
};

} // namespace gk
