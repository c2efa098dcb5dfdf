#pragma once

#include <string>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneUniforms.h"

namespace rb {

// The sky gradient behind everything, and the ground: a square of twice the far distance around the
// camera at the ground height, tiled near the camera and melting into the fog far away.
class GlEnvironmentPass {
  public:
    bool init(const GlFunctions& gl, GlApi api, std::string& error);
    void destroy(const GlFunctions& gl);
    // Sky: call first, with depth writes off. Ground: with the depth test on, before the meshes.
    void drawSky(const GlFunctions& gl, const CameraMatrices& camera, const Environment& env,
                 FrameStats& stats);
    void drawGround(const GlFunctions& gl, const RenderCamera& rawCamera, const CameraMatrices& camera,
                    const Environment& env, FrameStats& stats);

  private:
    GlProgram sky_;
    GLint skyInverseViewProjection_ = -1;
    GLint skyCamera_ = -1;
    GLint skyTop_ = -1;
    GLint skyHorizon_ = -1;
    GlProgram ground_;
    GlSceneUniforms groundUniforms_;
    GLint groundColor_ = -1;
    GLuint vao_ = 0;
    GLuint groundBuffer_ = 0;
};

}  // namespace rb
