#include "platform/render/gl/GlWarmUpTarget.h"

#include <algorithm>

namespace rb {

void GlWarmUpTarget::init(const GlFunctions& gl, int samples) {
    GLint most = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(samples, 0, std::max(most, 0));
}

void GlWarmUpTarget::destroy(const GlFunctions& gl) {
    if (framebuffer_ != 0) gl.DeleteFramebuffers(1, &framebuffer_);
    const GLuint renderbuffers[] = {color_, depth_};
    gl.DeleteRenderbuffers(2, renderbuffers);  // zeros are ignored
    framebuffer_ = color_ = depth_ = 0;
}

bool GlWarmUpTarget::bind(const GlFunctions& gl, std::string& error) {
    if (framebuffer_ == 0) {
        gl.GenFramebuffers(1, &framebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl.GenRenderbuffers(1, &color_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, color_);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, kSize, kSize);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        gl.GenRenderbuffers(1, &depth_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, kSize, kSize);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
        const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            destroy(gl);
            error = "the warm-up framebuffer was refused (framebuffer status " + std::to_string(status) + ")";
            return false;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

}  // namespace rb
