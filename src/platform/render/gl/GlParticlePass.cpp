/*
 * Turns the frame's particles into camera-facing quads on the CPU and draws them with one blended
 * call. draw() rebuilds the vertex list from scratch for each frame, sorted back to front, and
 * streams it into the single buffer whose layout init() recorded in the vertex array object. The
 * order of the vertices is the blending order, so nothing after the sort may rearrange them.
 */
#include "platform/render/gl/GlParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlStream.h"

namespace rb {
namespace {
std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void buildParticleQuads(const std::vector<ParticleInstance>& particles, const CameraMatrices& camera,
                        std::vector<ParticleVertex>& out) {
    out.clear();
    std::vector<std::size_t> order(particles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Depth is measured along the view direction, not as distance from the eye, so particles on
    // one plane parallel to the screen count as equally deep.
    auto depth = [&](std::size_t i) {
        return glm::dot(particles[i].position - camera.position, camera.forward);
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    static constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (std::size_t i : order) {
        const ParticleInstance& p = particles[i];
        // Particles without size or opacity would show nothing, so they cost no vertices.
        if (p.size <= 0.0f || p.color.w <= 0.0f) continue;
        const float half = p.size * 0.5f;
        ParticleVertex v;
        for (int k = 0; k < 4; ++k) v.color[k] = unorm8(p.color[k]);
        for (const glm::vec2& corner : kCorners) {
            // Corners run from -1 to 1, hence the half size: size 2 gives half 1 and a quad 2
            // units wide.
            v.position = p.position + (camera.right * corner.x + camera.up * corner.y) * half;
            v.corner = corner;
            out.push_back(v);
        }
    }
}

bool GlParticlePass::init(const GlFunctions& gl, GlApi api, std::string& error) {
    if (!program_.build(gl, api, "particle", shaders::particleVertex(), shaders::particleFragment(), error)) {
        return false;
    }
    uniforms_.locate(gl, program_);
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &buffer_);
    namespace a = shaders::attribute;
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(ParticleVertex);
    gl.EnableVertexAttribArray(a::kPosition);
    gl.VertexAttribPointer(a::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(ParticleVertex, position)));
    gl.EnableVertexAttribArray(a::kCorner);
    gl.VertexAttribPointer(a::kCorner, 2, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(ParticleVertex, corner)));
    gl.EnableVertexAttribArray(a::kColor);
    // GL_TRUE normalises the bytes, so the shader reads 255 as 1.0.
    gl.VertexAttribPointer(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(ParticleVertex, color)));
    gl.BindVertexArray(0);
    return true;
}

void GlParticlePass::destroy(const GlFunctions& gl) {
    if (buffer_ != 0) gl.DeleteBuffers(1, &buffer_);
    if (vao_ != 0) gl.DeleteVertexArrays(1, &vao_);
    buffer_ = vao_ = 0;
    program_.destroy(gl);
}

void GlParticlePass::draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
                          FrameStats& stats) {
    buildParticleQuads(frame.particles, camera, vertices_);
    if (vertices_.empty()) return;
    gl.UseProgram(program_.id());
    uniforms_.apply(gl, camera, frame.env);
    streamTriangles(gl, vao_, buffer_, vertices_, stats);
}

}  // namespace rb
