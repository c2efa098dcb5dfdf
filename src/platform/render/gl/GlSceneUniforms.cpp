/*
 * Splits the shared scene state into a one-time lookup of uniform locations and a repeated upload
 * of values. locate must run on a linked program before apply; until then the locations are -1 and
 * apply uploads nothing.
 */
#include "platform/render/gl/GlSceneUniforms.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace rb {

void GlSceneUniforms::locate(const GlFunctions& gl, const GlProgram& program) {
    viewProjection_ = program.uniform(gl, "uViewProjection");
    cameraPosition_ = program.uniform(gl, "uCameraPosition");
    fogColor_ = program.uniform(gl, "uFogColor");
    fog_ = program.uniform(gl, "uFog");
    lightDirection_ = program.uniform(gl, "uLightDirection");
    lightColor_ = program.uniform(gl, "uLightColor");
    ambient_ = program.uniform(gl, "uAmbient");
}

void GlSceneUniforms::apply(const GlFunctions& gl, const CameraMatrices& camera,
                            const Environment& env) const {
    if (viewProjection_ >= 0)
        gl.UniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(camera.viewProjection));
    if (cameraPosition_ >= 0) gl.Uniform3fv(cameraPosition_, 1, glm::value_ptr(camera.position));
    if (fogColor_ >= 0) gl.Uniform3fv(fogColor_, 1, glm::value_ptr(env.fogColor));
    if (fog_ >= 0) {
        // The shader multiplies by the inverse range: start 10 and end 60 give 0.02, so a point 35
        // away gets (35 - 10) * 0.02 = 0.5 fog. The floor prevents division by zero when end
        // equals start; fog then becomes a sharp edge at start.
        const float range = std::max(env.fogEnd - env.fogStart, 1e-3f);
        gl.Uniform2f(fog_, env.fogStart, 1.0f / range);
    }
    if (lightDirection_ >= 0) {
        const float length = glm::length(env.lightDirection);
        // A near-zero vector cannot be normalised without yielding NaN or infinity, so light falls
        // straight down instead.
        const glm::vec3 direction =
            length > 1e-6f ? env.lightDirection / length : glm::vec3(0.0f, -1.0f, 0.0f);
        gl.Uniform3fv(lightDirection_, 1, glm::value_ptr(direction));
    }
    if (lightColor_ >= 0) gl.Uniform3fv(lightColor_, 1, glm::value_ptr(env.lightColor));
    if (ambient_ >= 0) gl.Uniform3fv(ambient_, 1, glm::value_ptr(env.ambient));
}

}  // namespace rb
