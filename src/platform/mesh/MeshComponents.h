#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/mesh/MeshData.h"

namespace rb::mesh {

// The connected parts of a mesh: triangles sharing a corner belong together.
struct Components {
    std::vector<std::uint32_t> ofVertex;  // component of each vertex (of its welded corner)
    // Per component: its lowest vertex that a triangle uses, or the largest uint32 when no triangle does.
    std::vector<std::uint32_t> firstVertex;
    std::size_t count() const { return firstVertex.size(); }
};

// `canonical` welds vertices (see MeshWeld.h); empty means every vertex is its own corner. Vertices that
// no triangle uses form a component of their own each. Indices must be in range.
Components findComponents(const MeshData& mesh, std::span<const std::uint32_t> canonical);

}  // namespace rb::mesh
