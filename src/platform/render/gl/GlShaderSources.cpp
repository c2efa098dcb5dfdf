#include "platform/render/gl/GlShaderSources.h"

namespace rb::shaders {
namespace {

// Fragment shaders work in medium precision (GlProgram): colours, light and fog factors. What a world
// position or a texture coordinate feeds (distances, derivatives, the ground's pattern, UVs) is high.

// Linear distance fog toward the haze colour; uFog = (start, 1 / (end - start)).
const char* kFog = R"(
uniform highp vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform highp vec2 uFog;
vec3 applyFog(vec3 color, highp vec3 world) {
    float f = clamp((length(world - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    return mix(color, uFogColor, f);
}
)";

// Sun (uLightDirection is the way the light travels, normalised) plus ambient.
const char* kLight = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
vec3 applyLight(vec3 albedo, vec3 normal) {
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    return albedo * (uAmbient + uLightColor * diffuse);
}
)";

}  // namespace

std::string meshVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The colour's alpha is the model's own: 1 - how much the part glows (MeshModelReader).
    vColor = vec4(aColor.rgb * aTint.rgb, aColor.a);
    gl_Position = uViewProjection * world;
}
)";
}

// Pooled pieces: each vertex names its piece's slot in the slot table, four vec4s: the first three rows
// of the model matrix (an affine one) and the tint. The tint's alpha names the pass that draws the slot
// (1 unmirrored, -1 mirrored, 0 none): in any other pass the vertex goes outside the view, and its
// triangles are dropped before they are set up. Built with `ownMatrix`, the program draws a piece with
// uModel and uTint instead (a further placement of a piece in one frame).
std::string pieceVertex(std::size_t slots, bool ownMatrix) {
    return std::string(ownMatrix ? "#define OWN_MATRIX\n" : "") + "#define SLOTS " + std::to_string(slots) +
           R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 8) in uint aSlot;
layout(std140) uniform Slots {
    vec4 uSlots[SLOTS * 4];
};
uniform mat4 uViewProjection;
uniform float uPass;
#ifdef OWN_MATRIX
uniform mat4 uModel;
uniform vec4 uTint;
#endif
out vec3 vWorld;
out vec4 vColor;
void main() {
#ifdef OWN_MATRIX
    vec3 tint = uTint.rgb;
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
#else
    int at = int(aSlot) * 4;
    vec4 slotTint = uSlots[at + 3];
    vec3 tint = slotTint.rgb;
    // The same product as a model's matrix makes, so that a piece lands on the same pixels either way.
    mat4 model = transpose(mat4(uSlots[at], uSlots[at + 1], uSlots[at + 2], vec4(0.0, 0.0, 0.0, 1.0)));
    vec3 world = (model * vec4(aPosition, 1.0)).xyz;
#endif
    vWorld = world;
    vColor = vec4(aColor.rgb * tint, 1.0);
    gl_Position = uViewProjection * vec4(world, 1.0);
#ifndef OWN_MATRIX
    // Chosen after the fact rather than branched on: a software rasteriser runs the vertices of a
    // batch side by side, and pays for a branch more than for the few operations it would skip.
    if (slotTint.w != uPass) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
#endif
}
)";
}

// Flat shading: the face normal comes from how the world position changes across the pixel quad, so
// vertices are shared between faces and carry no normal. Faces drawn are the ones turned toward the
// camera (the rest are culled), which settles the normal's sign whatever the handedness of the view or
// of the instance's matrix.
std::string meshFragment() {
    return std::string(kFog) + kLight + R"(
in highp vec3 vWorld;
in vec4 vColor;
out vec4 oColor;
void main() {
    highp vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(normal, uCameraPosition - vWorld) < 0.0) normal = -normal;
    vec3 lit = mix(applyLight(vColor.rgb, normal), vColor.rgb, 1.0 - vColor.a);
    oColor = vec4(applyFog(lit, vWorld), 1.0);
}
)";
}

// One triangle covering the screen on the far plane (depth 1, drawn last with a less-or-equal test);
// the fragment rebuilds its view ray from the inverse view-projection.
std::string skyVertex() {
    return R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string skyFragment() {
    return R"(
uniform highp mat4 uInverseViewProjection;
uniform highp vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
in highp vec2 vNdc;
out vec4 oColor;
void main() {
    highp vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    highp vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float t = clamp(direction.y, 0.0, 1.0);
    oColor = vec4(mix(uSkyHorizon, uSkyTop, pow(t, 0.55)), 1.0);
}
)";
}

std::string groundVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Soft patches of a slightly darker tone, without edges (hard-edged tiles read as seams), that fade to a
// flat colour with distance, so the ground shows speed up close without shimmering far away.
std::string groundFragment() {
    return std::string(kFog) + kLight + R"(
uniform vec3 uGroundColor;
in highp vec3 vWorld;
out vec4 oColor;
void main() {
    highp vec2 p = vWorld.xz;
    float patches = sin(p.x * 0.61 + 1.7 * sin(p.y * 0.23)) * sin(p.y * 0.53 + 1.3 * sin(p.x * 0.29));
    float near = 1.0 - smoothstep(15.0, 60.0, length(vWorld - uCameraPosition));
    vec3 albedo = uGroundColor * (1.0 - 0.08 * (0.5 + 0.5 * patches) * near);
    oColor = vec4(applyFog(applyLight(albedo, vec3(0.0, 1.0, 0.0)), vWorld), 1.0);
}
)";
}

std::string particleVertex() {
    return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// A round dot with a one-pixel soft edge.
std::string particleFragment() {
    return std::string(kFog) + R"(
in highp vec3 vWorld;
in highp vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    highp float r = length(vCorner);
    highp float edge = max(fwidth(r), 1e-4);
    float coverage = 1.0 - smoothstep(1.0 - edge, 1.0, r);
    if (coverage <= 0.0) discard;
    oColor = vec4(applyFog(vColor.rgb, vWorld), vColor.w * coverage);
}
)";
}

std::string uiVertex() {
    return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vPage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPage = aPage;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Glyphs (and plain rectangles, on the atlas's white block) are coverage in one channel; pictures are
// straight-alpha RGBA tinted by the corner colour.
std::string uiFragment() {
    return R"(
uniform mediump sampler2D uAtlas;
uniform mediump sampler2D uSprites;
in highp vec2 vUv;
in vec4 vColor;
in float vPage;
out vec4 oColor;
void main() {
    if (vPage > 0.5) {
        oColor = vColor * texture(uSprites, vUv);
    } else {
        oColor = vec4(vColor.rgb, vColor.w * texture(uAtlas, vUv).x);
    }
}
)";
}

// One triangle that covers the viewport; the texture coordinates run 0..1 across it.
std::string pictureVertex() {
    return R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string pictureFragment() {
    return R"(
uniform mediump sampler2D uPicture;
in highp vec2 vUv;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";
}

}  // namespace rb::shaders
