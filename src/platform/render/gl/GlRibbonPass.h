#pragma once

#include <string>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Renderer.h"
#include "platform/render/Ribbon.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlStreamedProgram.h"

namespace rb {

// Every ribbon of the frame in one draw, after the opaque surfaces and before the particles:
// depth-tested, writing no depth, with premultiplied blending (Ribbon.h), two-sided.
class GlRibbonPass {
  public:
    bool init(const GlFunctions& gl, GlApi api, std::string& error);
    void destroy(const GlFunctions& gl);
    // Leaves the blend function set for premultiplied colours.
    void draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
              FrameStats& stats);

  private:
    GlStreamedProgram pass_;
    std::vector<RibbonVertex> vertices_;
};

}  // namespace rb
