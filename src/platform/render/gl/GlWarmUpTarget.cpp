/*
 * Clamps the sample count once in init(), then creates the framebuffer lazily in bind(), with a
 * zero framebuffer name meaning that nothing has been made yet.
 */
#include "platform/render/gl/GlWarmUpTarget.h"

#include <algorithm>

#include "platform/render/gl/GlFramebuffers.h"

namespace rb {

void GlWarmUpTarget::init(const GlFunctions& gl, int samples) {
    GLint most = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &most);
    // A request for 8 samples where the driver allows 4 gives 4; the inner max keeps the upper
    // bound from falling below the lower one, which std::clamp requires.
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
        const glm::ivec2 size(kSize);
        color_ = attachRenderbuffer(gl, GL_COLOR_ATTACHMENT0, GL_RGBA8, samples_, size);
        depth_ = attachRenderbuffer(gl, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples_, size);
        if (!framebufferComplete(gl, "the warm-up framebuffer", error)) {
            // Resets the names to zero, so a later bind() starts over.
            destroy(gl);
            return false;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

}  // namespace rb
