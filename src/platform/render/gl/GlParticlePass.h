#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlStreamedProgram.h"

namespace rb {

struct ParticleVertex {
    glm::vec3 position{0.0f};
    glm::vec2 corner{0.0f};
    std::uint8_t color[4] = {0, 0, 0, 0};
};
static_assert(sizeof(ParticleVertex) == 24, "vertex layout is shared with the shaders");

// Builds the camera-facing quads of all particles, farthest first so alpha blending composes, two
// triangles each with corners spanning the camera's right and up axes (a streak: its motion across the
// view and the axis square to it); covering particles into `out`, glowing ones into `glowing`.
void buildParticleQuads(const std::vector<ParticleInstance>& particles, const CameraMatrices& camera,
                        std::vector<ParticleVertex>& out, std::vector<ParticleVertex>& glowing);

// All covering particles in one blended draw, then the glowing ones in one additive draw; depth-tested
// against the meshes but not writing depth. Leaves the blend function as it found it (straight alpha).
class GlParticlePass {
  public:
    bool init(const GlFunctions& gl, GlApi api, std::string& error);
    void destroy(const GlFunctions& gl);
    void draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
              FrameStats& stats);

  private:
    GlStreamedProgram pass_;
    std::vector<ParticleVertex> vertices_;
    std::vector<ParticleVertex> glowing_;
};

}  // namespace rb
