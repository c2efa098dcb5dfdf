/*
 * Rebuilds the frame's ribbons as one triangle list on the CPU and draws it with a small program
 * that transforms, fogs and passes on the vertex colour. init() has to succeed before draw(),
 * because it builds the program and records the vertex layout in the vertex array that draw()
 * later binds through streamTriangles().
 */
#include "platform/render/gl/GlRibbonPass.h"

#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlStream.h"

namespace rb {
namespace {

// The two locations must stay equal to shaders::attribute::kPosition and kColor, which init() uses
// to lay out the buffer.
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Premultiplied colour: fog takes a covering ribbon toward the haze by its alpha and a glowing one
// (alpha 0) toward nothing. Medium precision on ES but for the world position (GlProgram).
const char* kFragment = R"(
uniform highp vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform highp vec2 uFog;
in highp vec3 vWorld;
in vec4 vColor;
out vec4 oColor;
void main() {
    float f = clamp((length(vWorld - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    oColor = vec4(mix(vColor.rgb, uFogColor * vColor.a, f), vColor.a);
}
)";

}  // namespace

bool GlRibbonPass::init(const GlFunctions& gl, GlApi api, std::string& error) {
    if (!pass_.build(gl, api, "ribbon", kVertex, kFragment, error)) return false;
    namespace a = shaders::attribute;
    const GLsizei stride = sizeof(RibbonVertex);
    pass_.floats(gl, a::kPosition, 3, stride, offsetof(RibbonVertex, position));
    pass_.colorBytes(gl, a::kColor, stride, offsetof(RibbonVertex, color));
    // build() left the array bound; unbinding it keeps attribute calls made for other passes from
    // changing this layout.
    gl.BindVertexArray(0);
    return true;
}

void GlRibbonPass::destroy(const GlFunctions& gl) {
    pass_.destroy(gl);
}

void GlRibbonPass::draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
                        FrameStats& stats) {
    buildRibbonTriangles(frame.ribbons, vertices_);
    if (vertices_.empty()) return;
    // The source factor is one because the colours already carry their alpha: alpha 1 replaces
    // what is behind, alpha 0 leaves it whole and adds the ribbon's colour.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(pass_.program.id());
    pass_.uniforms.apply(gl, camera, frame.env);
    streamTriangles(gl, pass_.vao, pass_.buffer, vertices_, stats);
}

}  // namespace rb
