#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb::mesh {

// Volume and centre of the solid a closed, outward-wound mesh encloses (divergence theorem, in double).
// For an open mesh the figures are those of the surface closed through the origin.
struct VolumeMoments {
    double volume = 0.0;
    glm::dvec3 centroid{0.0};  // the origin when the volume is zero
};
VolumeMoments volumeMoments(const MeshData& mesh);

// Closedness with corners welded by exact position: every directed edge must have exactly one reverse and
// occur only once. Edges whose two ends weld together (degenerate triangles) are not counted.
struct EdgeReport {
    std::size_t edges = 0;      // directed, non-degenerate edges
    std::size_t unmatched = 0;  // directed edges without a reverse (holes, flipped triangles)
    std::size_t repeated = 0;   // directed edges that occur more than once (non-manifold, flipped)
    bool closed() const { return edges > 0 && unmatched == 0 && repeated == 0; }
};
EdgeReport checkEdges(const MeshData& mesh);

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};
// Bounds of the positions; zero bounds for a mesh without vertices.
Bounds bounds(const MeshData& mesh);

}  // namespace rb::mesh
