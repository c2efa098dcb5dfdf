#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace rb {

// The camera of a frame in GL terms. `view` takes our left-handed world (+Z forward) into GL's
// right-handed eye space (looking down -Z) by turning into the camera's frame and flipping Z; the
// projection is GL's usual one with depth -1..1. The flip mirrors the picture's handedness, so triangles
// whose outward normal is cross(b - a, c - a) in our world arrive clockwise on screen: GL_CW is front.
struct CameraMatrices {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    // The camera's axes in our world.
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    static CameraMatrices from(const RenderCamera& camera, float aspect);
};

}  // namespace rb
