#pragma once

#include <string>

#include "platform/render/gl/GlFunctions.h"
#include "platform/render/sdl/GlContext.h"

namespace rb {

// The version line and default precision a shader source of `stage` (GL_VERTEX_SHADER or
// GL_FRAGMENT_SHADER) gets for the context's API: one source serves OpenGL 3.3 core and OpenGL ES 3.0
// (and WebGL 2). On ES, vertex shaders work in high precision and fragment shaders in medium (half the
// cost on many phone GPUs); a fragment shader marks `highp` what positions or texture coordinates feed.
// Desktop GL accepts the qualifiers and ignores them. RAILBLADE_FRAGMENT_PRECISION=highp in the
// environment gives ES fragment shaders `highp` too (programs built from then on): to compare frames, or
// for a driver whose medium precision misdraws.
const char* shaderPrefix(GlApi api, GLenum stage);

// A linked vertex + fragment program. Sources carry no #version line; build() prepends the prefix.
class GlProgram {
  public:
    bool build(const GlFunctions& gl, GlApi api, const char* name, const std::string& vertexSource,
               const std::string& fragmentSource, std::string& error);
    void destroy(const GlFunctions& gl);

    GLuint id() const { return id_; }
    // -1 when the uniform does not exist or was optimised away.
    GLint uniform(const GlFunctions& gl, const char* name) const;

  private:
    GLuint id_ = 0;
};

}  // namespace rb
