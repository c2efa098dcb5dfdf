/*
 * Draws the two backdrops with a program each and one shared vertex array: the sky as a single
 * triangle without vertex data, the ground as a square rebuilt around the camera for each draw.
 * init has to succeed before either draw. Both draws set their own program and uniforms and add
 * themselves to the frame's statistics.
 */
#include "platform/render/gl/GlEnvironmentPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlShaderSources.h"

namespace rb {

// Both programs are built before the vertex array and the buffer are generated, so after a failed
// build those names are still 0 and destroy skips them.
bool GlEnvironmentPass::init(const GlFunctions& gl, GlApi api, std::string& error) {
    if (!sky_.build(gl, api, "sky", shaders::skyVertex(), shaders::skyFragment(), error)) return false;
    skyInverseViewProjection_ = sky_.uniform(gl, "uInverseViewProjection");
    skyCamera_ = sky_.uniform(gl, "uCameraPosition");
    skyTop_ = sky_.uniform(gl, "uSkyTop");
    skyHorizon_ = sky_.uniform(gl, "uSkyHorizon");
    if (!ground_.build(gl, api, "ground", shaders::groundVertex(), shaders::groundFragment(), error))
        return false;
    groundUniforms_.locate(gl, ground_);
    groundColor_ = ground_.uniform(gl, "uGroundColor");
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &groundBuffer_);
    return true;
}

void GlEnvironmentPass::destroy(const GlFunctions& gl) {
    if (groundBuffer_ != 0) gl.DeleteBuffers(1, &groundBuffer_);
    if (vao_ != 0) gl.DeleteVertexArrays(1, &vao_);
    groundBuffer_ = vao_ = 0;
    sky_.destroy(gl);
    ground_.destroy(gl);
}

void GlEnvironmentPass::drawSky(const GlFunctions& gl, const CameraMatrices& camera, const Environment& env,
                                FrameStats& stats) {
    gl.UseProgram(sky_.id());
    // Leads from clip space back to world space, the opposite way to the matrix the meshes use.
    const glm::mat4 inverse = glm::inverse(camera.viewProjection);
    gl.UniformMatrix4fv(skyInverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3fv(skyCamera_, 1, glm::value_ptr(camera.position));
    gl.Uniform3fv(skyTop_, 1, glm::value_ptr(env.skyTop));
    gl.Uniform3fv(skyHorizon_, 1, glm::value_ptr(env.skyHorizon));
    gl.BindVertexArray(vao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += 1;
}

void GlEnvironmentPass::drawGround(const GlFunctions& gl, const RenderCamera& rawCamera,
                                   const CameraMatrices& camera, const Environment& env, FrameStats& stats) {
    if (!env.groundEnabled) return;
    // The square follows the camera in x and z but not in height: with the camera at x = 10 and a
    // far plane of 100 it spans -90 to 110.
    const float r = rawCamera.farPlane;
    const float y = env.groundHeight;
    const glm::vec3 c = camera.position;
    // Wound clockwise seen from above in GL's mirrored picture, i.e. facing +Y in our world.
    const glm::vec3 corners[6] = {{c.x - r, y, c.z - r}, {c.x - r, y, c.z + r}, {c.x + r, y, c.z + r},
                                  {c.x - r, y, c.z - r}, {c.x + r, y, c.z + r}, {c.x + r, y, c.z - r}};
    gl.UseProgram(ground_.id());
    groundUniforms_.apply(gl, camera, env);
    gl.Uniform3fv(groundColor_, 1, glm::value_ptr(env.groundColor));
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, groundBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
    gl.EnableVertexAttribArray(shaders::attribute::kPosition);
    gl.VertexAttribPointer(shaders::attribute::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    // The sky is drawn with the same vertex array and supplies no attributes, so the position
    // array must not stay enabled.
    gl.DisableVertexAttribArray(shaders::attribute::kPosition);
    gl.BindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += 2;
}

}  // namespace rb
