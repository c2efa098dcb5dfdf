#include "platform/slicer/SlicePlane.h"

#include <cmath>

namespace rb {

SlicePlane planeInLocalSpace(const glm::mat4& meshToWorld, glm::vec3 worldPoint, glm::vec3 worldUp) {
    // World x = A * local + t. The plane dot(up, x - p) = 0 becomes dot(A^T up, local - A^-1 (p - t)) = 0.
    const glm::mat3 linear{meshToWorld};
    const float det = glm::determinant(linear);
    SlicePlane plane;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) {
        plane.point = glm::vec3{0.0f};
        plane.normal = glm::vec3{0.0f};
        return plane;
    }
    const glm::vec3 translation{meshToWorld[3]};
    plane.point = glm::inverse(linear) * (worldPoint - translation);
    const glm::vec3 normal = glm::transpose(linear) * worldUp;
    const float length = glm::length(normal);
    plane.normal = length > 0.0f ? normal / length : glm::vec3{0.0f};
    return plane;
}

}  // namespace rb
