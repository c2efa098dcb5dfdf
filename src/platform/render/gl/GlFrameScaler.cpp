/*
 * Draws a frame off screen at its own size, then scales it onto framebuffer 0. begin() makes or
 * reuses the targets and binds the one to draw into; present() resolves the samples if there are
 * any, blackens the surface and draws the picture's texture into the letterbox. init() has to come
 * first, since begin() uses its sample count and present() its program and vertex array.
 */
#include "platform/render/gl/GlFrameScaler.h"

#include <algorithm>

#include "platform/render/gl/GlFramebuffers.h"
#include "platform/render/gl/GlShaderSources.h"

namespace rb {

glm::ivec4 letterbox(glm::ivec2 picture, glm::ivec2 target) {
    // An empty size has no aspect to keep, so the whole target is returned before anything is
    // divided by it.
    if (picture.x <= 0 || picture.y <= 0 || target.x <= 0 || target.y <= 0) return {0, 0, target};
    // Width-bound when the target is relatively wider than tall, height-bound otherwise; integer
    // products keep the bound side exact.
    const long long px = picture.x, py = picture.y, tx = target.x, ty = target.y;
    int w = target.x, h = target.y;
    // A 1920 x 1080 picture in a 1000 x 1000 target gives 1920000 > 1080000: the width stays 1000
    // and the height is (1080000 + 960) / 1920 = 563, starting at y = 218. Adding half the divisor
    // rounds to the nearest pixel, and the max keeps a very thin picture at least one pixel high.
    if (px * ty > py * tx) {
        h = static_cast<int>(std::max(1LL, (py * tx + px / 2) / px));
    } else {
        w = static_cast<int>(std::max(1LL, (px * ty + py / 2) / py));
    }
    return {(target.x - w) / 2, (target.y - h) / 2, w, h};
}

bool GlFrameScaler::init(const GlFunctions& gl, GlApi api, int samples, std::string& error) {
    if (!program_.build(gl, api, "picture", shaders::pictureVertex(), shaders::pictureFragment(), error))
        return false;
    pictureUniform_ = program_.uniform(gl, "uPicture");
    // It gets no attributes, but a core profile draws nothing without a vertex array bound.
    gl.GenVertexArrays(1, &vao_);
    GLint most = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::clamp(samples, 0, std::max(most, 0));
    return true;
}

void GlFrameScaler::destroy(const GlFunctions& gl) {
    releaseTargets(gl);
    if (vao_ != 0) gl.DeleteVertexArrays(1, &vao_);
    vao_ = 0;
    program_.destroy(gl);
}

void GlFrameScaler::releaseTargets(const GlFunctions& gl) {
    const GLuint framebuffers[] = {drawFramebuffer_, pictureFramebuffer_};
    // Without multisampling both names are the same framebuffer, so only one is handed over.
    gl.DeleteFramebuffers(drawFramebuffer_ == pictureFramebuffer_ ? 1 : 2, framebuffers);
    const GLuint renderbuffers[] = {colorBuffer_, depthBuffer_};
    gl.DeleteRenderbuffers(2, renderbuffers);  // zeros are ignored
    if (picture_ != 0) gl.DeleteTextures(1, &picture_);
    drawFramebuffer_ = pictureFramebuffer_ = colorBuffer_ = depthBuffer_ = picture_ = 0;
    // A zero size makes the next begin() build the targets anew.
    size_ = glm::ivec2(0);
}

bool GlFrameScaler::begin(const GlFunctions& gl, glm::ivec2 size, std::string& error) {
    if (size != size_) {
        releaseTargets(gl);
        gl.GenTextures(1, &picture_);
        gl.BindTexture(GL_TEXTURE_2D, picture_);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.GenFramebuffers(1, &pictureFramebuffer_);
        gl.BindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
        drawFramebuffer_ = pictureFramebuffer_;
        if (samples_ > 0) {
            gl.GenFramebuffers(1, &drawFramebuffer_);
            gl.BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
            colorBuffer_ = attachRenderbuffer(gl, GL_COLOR_ATTACHMENT0, GL_RGBA8, samples_, size);
        }
        // Goes to whichever framebuffer is bound by now, the multisampled one if it was made and
        // the picture's own otherwise, with the same sample count as the colour.
        depthBuffer_ = attachRenderbuffer(gl, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, samples_, size);
        if (!framebufferComplete(gl,
                                 "the frame's own picture of " + std::to_string(size.x) + " x " +
                                     std::to_string(size.y) + " pixels",
                                 error)) {
            // size_ stays zero after this, so the next begin() with a real size tries again
            // instead of taking the targets as ready.
            releaseTargets(gl);
            return false;
        }
        size_ = size;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    return true;
}

void GlFrameScaler::present(const GlFunctions& gl, glm::ivec2 surface) {
    // A multisampled renderbuffer cannot be sampled as a texture, so its samples are first
    // resolved into the picture. Such a blit may not scale, hence the equal rectangles; the
    // scaling is left to the draw below.
    if (drawFramebuffer_ != pictureFramebuffer_) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFramebuffer_);
        gl.BlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, surface.x, surface.y);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clearing ignores the viewport, so the whole surface turns black and the parts outside the
    // box remain as bars.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::ivec4 box = letterbox(size_, surface);
    gl.Viewport(box.x, box.y, box.z, box.w);
    gl.UseProgram(program_.id());
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, picture_);
    gl.Uniform1i(pictureUniform_, 0);
    gl.BindVertexArray(vao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // The viewport covers the whole surface again on return, while the depth test, blending and
    // culling stay off.
    gl.Viewport(0, 0, surface.x, surface.y);
}

}  // namespace rb
