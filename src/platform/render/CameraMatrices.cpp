/*
 * Turns a frame's camera into its world axes and the GL view and projection matrices, with
 * out-of-range settings pulled back into range.
 */
#include "platform/render/CameraMatrices.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

namespace rb {

CameraMatrices CameraMatrices::from(const RenderCamera& camera, float aspect) {
    assert(aspect > 0.0f && "viewport aspect must be positive");
    CameraMatrices m;
    const glm::quat rotation = glm::normalize(camera.rotation);
    m.position = camera.position;
    m.right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    m.up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    m.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);

    // The translation applies first, then the inverse turn; the conjugate is the inverse only
    // because the rotation was normalised above.
    const glm::mat4 worldToCamera =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -camera.position);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    m.view = flipZ * worldToCamera;

    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    // Keeps the depth range from being empty: near 0.1 with far 0.05 gives far 0.1001.
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    const float fov = glm::radians(std::clamp(camera.verticalFovDeg, 1.0f, 179.0f));
    m.projection = glm::perspectiveRH_NO(fov, aspect, nearPlane, farPlane);
    m.viewProjection = m.projection * m.view;
    return m;
}

}  // namespace rb
