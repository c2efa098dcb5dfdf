#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/gl/GlFunctions.h"

namespace rb {

// A new renderbuffer of `format`, `samples` (0: single-sampled) and `size`, attached to the bound
// framebuffer at `attachment`.
GLuint attachRenderbuffer(const GlFunctions& gl, GLenum attachment, GLenum format, int samples,
                          glm::ivec2 size);

// Whether the bound framebuffer is complete; if not, framebuffer 0 is bound again and `error` says that
// `what` was refused, with the driver's status.
bool framebufferComplete(const GlFunctions& gl, const std::string& what, std::string& error);

}  // namespace rb
