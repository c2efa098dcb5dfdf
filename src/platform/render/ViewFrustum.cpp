#include "platform/render/ViewFrustum.h"

namespace rb {

ViewFrustum ViewFrustum::from(const glm::mat4& viewProjection) {
    // A clip-space point is inside when -w <= x, y, z <= w: each inequality is a plane of the world
    // position, a sum or difference of the matrix's rows.
    const glm::mat4 t = glm::transpose(viewProjection);
    ViewFrustum f;
    for (int axis = 0; axis < 3; ++axis) {
        f.planes_[static_cast<std::size_t>(2 * axis)] = t[3] + t[axis];
        f.planes_[static_cast<std::size_t>(2 * axis + 1)] = t[3] - t[axis];
    }
    for (glm::vec4& p : f.planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return f;
}

bool ViewFrustum::excludes(glm::vec3 center, float radius) const {
    for (const glm::vec4& p : planes_) {
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return true;
    }
    return false;
}

}  // namespace rb
