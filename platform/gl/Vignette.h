#pragma once
// The built-in "vignette" sprite, worked out per pixel instead of read from its texture. A
// full-screen textured quad is the dearest thing a software rasteriser draws: on two llvmpipe
// threads a blended one costs about a sixth of the village frame, and the texture reads nearly
// half of that. The darkness is the same function the sprite is painted from, drawn over the rect
// but its clear middle. When the vignette is the first thing drawn over a scene drawn smaller than
// the window, the scene's scaled copy to the window darkens as it goes, and the vignette costs
// nothing.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>

namespace gk {

class Vignette {
public:
    Vignette() = default;
    ~Vignette();
    Vignette(const Vignette&) = delete;
    Vignette& operator=(const Vignette&) = delete;

    // Builds the programs and the shapes; needs a current context. False with the log in `error`.
    bool init(bool es, std::string& error);
    // Darkens `rect` (x, y, width, height in pixels, y up) of a `screen` of that many pixels as
    // the sprite tinted by `color` would, with the UI's blending.
    void draw(const glm::vec4& rect, const glm::vec4& color, glm::ivec2 screen);
    // Copies `scene` over the whole viewport, scaled and filtered, darkened by a vignette of
    // strength `alpha` (the sprite's alpha; 0: a plain copy). Blending off.
    void present(GLuint scene, float alpha);

private:
    GLuint darken_ = 0, copy_ = 0, vao_ = 0, vbo_ = 0;
    GLint screen_ = -1, rect_ = -1, color_ = -1, strength_ = -1, scene_ = -1;
};

} // namespace gk
