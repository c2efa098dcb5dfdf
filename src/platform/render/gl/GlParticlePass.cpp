/*
 * Turns a frame's particles into camera-facing quads on the CPU and draws them in up to two
 * batches. buildParticleQuads() sorts them from far to near and splits them into ordinary and
 * additive lists; draw() then streams each list through the same vertex array and buffer, changing
 * the blend function for the second.
 */
#include "platform/render/gl/GlParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "platform/render/ColorBytes.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlStream.h"

namespace rb {

void buildParticleQuads(const std::vector<ParticleInstance>& particles, const CameraMatrices& camera,
                        std::vector<ParticleVertex>& out, std::vector<ParticleVertex>& glowing) {
    out.clear();
    glowing.clear();
    std::vector<std::size_t> order(particles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto depth = [&](std::size_t i) {
        return glm::dot(particles[i].position - camera.position, camera.forward);
    };
    // Ordinary blending needs what lies behind to be drawn already, so the farthest along the view
    // direction comes first. Sorting indices leaves the frame's particles in their own order;
    // equal depths may come out either way round.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    static constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (std::size_t i : order) {
        const ParticleInstance& p = particles[i];
        if (p.size <= 0.0f || p.color.w <= 0.0f) continue;
        const float half = p.size * 0.5f;
        glm::vec3 along = camera.right * half;
        glm::vec3 across = camera.up * half;
        if (p.stretch > 0.0f) {
            const glm::vec2 seen{glm::dot(p.velocity, camera.right), glm::dot(p.velocity, camera.up)};
            const float speed = glm::length(seen);
            // A particle flying almost straight at or away from the camera has no usable direction
            // on screen: it stays square, and nothing is divided by zero.
            if (speed > 1e-4f) {
                const glm::vec2 d = seen / speed;
                // Only the length grows, by speed * stretch in all: size 2, speed 10 and stretch
                // 0.1 give a half length of 1 + 0.5 = 1.5, a quad 3 long and still 2 wide.
                along = (camera.right * d.x + camera.up * d.y) * (half + 0.5f * speed * p.stretch);
                across = (camera.up * d.x - camera.right * d.y) * half;
            }
        }
        ParticleVertex v;
        for (int k = 0; k < 4; ++k) v.color[k] = unorm8(p.color[k]);
        std::vector<ParticleVertex>& into = p.additive ? glowing : out;
        for (const glm::vec2& corner : kCorners) {
            v.position = p.position + along * corner.x + across * corner.y;
            v.corner = corner;
            into.push_back(v);
        }
    }
}

bool GlParticlePass::init(const GlFunctions& gl, GlApi api, std::string& error) {
    if (!pass_.build(gl, api, "particle", shaders::particleVertex(), shaders::particleFragment(), error)) {
        return false;
    }
    namespace a = shaders::attribute;
    const GLsizei stride = sizeof(ParticleVertex);
    pass_.floats(gl, a::kPosition, 3, stride, offsetof(ParticleVertex, position));
    pass_.floats(gl, a::kCorner, 2, stride, offsetof(ParticleVertex, corner));
    pass_.colorBytes(gl, a::kColor, stride, offsetof(ParticleVertex, color));
    gl.BindVertexArray(0);
    return true;
}

void GlParticlePass::destroy(const GlFunctions& gl) {
    pass_.destroy(gl);
}

void GlParticlePass::draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
                          FrameStats& stats) {
    buildParticleQuads(frame.particles, camera, vertices_, glowing_);
    if (vertices_.empty() && glowing_.empty()) return;
    gl.UseProgram(pass_.program.id());
    pass_.uniforms.apply(gl, camera, frame.env);
    if (!vertices_.empty()) streamTriangles(gl, pass_.vao, pass_.buffer, vertices_, stats);
    if (glowing_.empty()) return;
    // Adds the colour, weighted by its alpha, to what is there and leaves the target's alpha
    // alone.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    streamTriangles(gl, pass_.vao, pass_.buffer, glowing_, stats);
    // Nothing above sets a blend function for the ordinary batch, so the usual one is put back for
    // later drawing.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace rb
