#pragma once

#include <string>

#include "platform/render/gl/GlFunctions.h"

namespace rb {

// A small framebuffer of the renderer's own (colour and depth, multisampled as the surface is) that a
// frame is drawn into where nobody sees it, so that the driver builds then what that frame's programs
// and states need on their first use, and the surface keeps its picture.
class GlWarmUpTarget {
  public:
    static constexpr int kSize = 16;

    void init(const GlFunctions& gl, int samples);
    void destroy(const GlFunctions& gl);
    // Binds the target (made on first use). False with `error` when the driver refuses it.
    bool bind(const GlFunctions& gl, std::string& error);

  private:
    int samples_ = 0;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace rb
