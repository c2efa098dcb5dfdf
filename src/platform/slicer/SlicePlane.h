#pragma once

#include <glm/glm.hpp>

namespace rb {

// A cutting plane in a mesh's local space: through `point`, "above" is the side `normal` points to.
struct SlicePlane {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// The plane through `worldPoint` whose normal is `worldUp` (a transform's position and up direction),
// expressed in the local space of a mesh drawn with `meshToWorld`. The normal comes out unit length; a
// singular matrix gives a zero normal, which the cut rejects.
SlicePlane planeInLocalSpace(const glm::mat4& meshToWorld, glm::vec3 worldPoint, glm::vec3 worldUp);

}  // namespace rb
