#pragma once

#include "platform/render/CameraMatrices.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"

namespace rb {

// The camera, fog and light uniforms the 3D programs share. Uniforms a program lacks are skipped.
class GlSceneUniforms {
  public:
    void locate(const GlFunctions& gl, const GlProgram& program);
    // Sets them on the program, which must be in use.
    void apply(const GlFunctions& gl, const CameraMatrices& camera, const Environment& env) const;

  private:
    GLint viewProjection_ = -1;
    GLint cameraPosition_ = -1;
    GLint fogColor_ = -1;
    GLint fog_ = -1;
    GLint lightDirection_ = -1;
    GLint lightColor_ = -1;
    GLint ambient_ = -1;
};

}  // namespace rb
