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
                        std::vector<ParticleVertex>& out) {
    out.clear();
    std::vector<std::size_t> order(particles.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto depth = [&](std::size_t i) {
        return glm::dot(particles[i].position - camera.position, camera.forward);
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    static constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (std::size_t i : order) {
        const ParticleInstance& p = particles[i];
        if (p.size <= 0.0f || p.color.w <= 0.0f) continue;
        const float half = p.size * 0.5f;
        ParticleVertex v;
        for (int k = 0; k < 4; ++k) v.color[k] = unorm8(p.color[k]);
        for (const glm::vec2& corner : kCorners) {
            v.position = p.position + (camera.right * corner.x + camera.up * corner.y) * half;
            v.corner = corner;
            out.push_back(v);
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
    buildParticleQuads(frame.particles, camera, vertices_);
    if (vertices_.empty()) return;
    gl.UseProgram(pass_.program.id());
    pass_.uniforms.apply(gl, camera, frame.env);
    streamTriangles(gl, pass_.vao, pass_.buffer, vertices_, stats);
}

}  // namespace rb
