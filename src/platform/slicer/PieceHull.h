#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb {

// Points for a piece's convex hull collision shape: its distinct positions, or, when there are more than
// `maxPoints`, the extreme point along each of `maxPoints` directions spread evenly over the sphere (each
// a true hull vertex; the hull shrinks a little, never grows).
std::vector<glm::vec3> hullPoints(const MeshData& mesh, std::size_t maxPoints);

// A rigid body's mass from its volume; never below `minMass` (slivers still weigh something).
float massFromVolume(double volume, float density, float minMass);

}  // namespace rb
