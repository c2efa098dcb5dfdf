#pragma once

#include <span>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace rb {

// The convex hull shape of `points` at `scale`, as a ConvexHull ShapeDesc's body would get it: safe to call
// on any thread, so that a worker can do the work and the main thread only creates the body.
PreparedHull prepareConvexHull(std::span<const glm::vec3> points, glm::vec3 scale);

}  // namespace rb
