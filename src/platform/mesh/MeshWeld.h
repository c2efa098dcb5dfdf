#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace rb::mesh {

// Vertices that share a position exactly (bit for bit, with -0 and +0 equal) belong to one welded vertex:
// a flat-shaded mesh repeats each corner once per face, and the topology is the one of the welded corners.
struct WeldMap {
    // For every vertex, the lowest index of a vertex at the same position.
    std::vector<std::uint32_t> canonical;
    std::size_t uniqueCount = 0;

    bool isIdentity() const { return uniqueCount == canonical.size(); }
};

// Positions must be finite (a NaN equals nothing and would stay a vertex of its own).
WeldMap weldByPosition(std::span<const glm::vec3> positions);

}  // namespace rb::mesh
