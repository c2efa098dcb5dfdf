#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"

namespace rb {

// Where a picture of `picture` pixels lands in a `target` of pixels when scaled to fit it whole, keeping
// its aspect and centred between bars: x, y (from the bottom left), width, height.
glm::ivec4 letterbox(glm::ivec2 picture, glm::ivec2 target);

// Draws a frame at its own size into a picture of that size (a framebuffer of its own, multisampled as
// the surface is), then shows the picture scaled to fit the surface: linear filtering, black bars.
class GlFrameScaler {
  public:
    bool init(const GlFunctions& gl, GlApi api, int samples, std::string& error);
    void destroy(const GlFunctions& gl);

    // From here on the frame draws into the picture, sized `size` (remade when the size changes).
    // False with `error` when the driver refuses the framebuffer: the frame then draws on the surface.
    bool begin(const GlFunctions& gl, glm::ivec2 size, std::string& error);
    // Shows the picture on the surface (framebuffer 0), `surface` pixels, letterboxed.
    void present(const GlFunctions& gl, glm::ivec2 surface);

  private:
    void releaseTargets(const GlFunctions& gl);

    GlProgram program_;
    GLint pictureUniform_ = -1;
    GLuint vao_ = 0;
    int samples_ = 0;
    glm::ivec2 size_{0};
    GLuint drawFramebuffer_ = 0;  // what the frame draws into (multisampled when the surface is)
    GLuint colorBuffer_ = 0;      // its colour renderbuffer when multisampled
    GLuint depthBuffer_ = 0;
    GLuint pictureFramebuffer_ = 0;  // the single-sampled picture, resolved (the draw one when not)
    GLuint picture_ = 0;             // the picture's texture
};

}  // namespace rb
