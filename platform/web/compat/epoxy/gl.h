// epoxy/gl.h for the web build: WebGL 2 is OpenGL ES 3.0, whose functions emscripten links
// directly, so no loader is needed. Answering "not desktop GL" puts the renderer on its
// ES 3.0 path (#version 300 es shaders).
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }
