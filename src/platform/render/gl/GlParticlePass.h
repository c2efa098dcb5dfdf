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
// triangles each with corners spanning the camera's right and up axes.
void buildParticleQuads(const std::vector<ParticleInstance>& particles, const CameraMatrices& camera,
                        std::vector<ParticleVertex>& out);

// All particles in one blended draw, depth-tested against the meshes but not writing depth.
class GlParticlePass {
  public:
    bool init(const GlFunctions& gl, GlApi api, std::string& error);
    void destroy(const GlFunctions& gl);
    void draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
              FrameStats& stats);

  private:
    GlStreamedProgram pass_;
    std::vector<ParticleVertex> vertices_;
};

}  // namespace rb
