/*
 * Makes renderbuffers and checks framebuffers, both on whatever the caller has bound to
 * GL_FRAMEBUFFER. The caller owns the returned renderbuffer and has to delete it.
 */
#include "platform/render/gl/GlFramebuffers.h"

namespace rb {

GLuint attachRenderbuffer(const GlFunctions& gl, GLenum attachment, GLenum format, int samples,
                          glm::ivec2 size) {
    GLuint id = 0;
    gl.GenRenderbuffers(1, &id);
    gl.BindRenderbuffer(GL_RENDERBUFFER, id);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, id);
    // Unbinding leaves the attachment to the framebuffer in place.
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    return id;
}

bool framebufferComplete(const GlFunctions& gl, const std::string& what, std::string& error) {
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    // The status is read first, because the check applies to the framebuffer bound at that moment.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    error = what + " was refused (framebuffer status " + std::to_string(status) + ")";
    return false;
}

}  // namespace rb
