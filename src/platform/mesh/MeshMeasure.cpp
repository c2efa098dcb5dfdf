/*
 * Measures a mesh without changing it: signed volume and centroid from its triangles, closedness
 * from its directed edges, extents from its positions. Leftover indices that do not fill a
 * triangle are skipped, and the others must be in range.
 */
#include "platform/mesh/MeshMeasure.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/mesh/MeshWeld.h"

namespace rb::mesh {

VolumeMoments volumeMoments(const MeshData& mesh) {
    // Each triangle spans a tetrahedron with the origin; the signed volumes add up to the solid's.
    double volume = 0.0;
    glm::dvec3 moment{0.0};
    const std::size_t count = mesh.indices.size() / 3 * 3;
    for (std::size_t t = 0; t < count; t += 3) {
        const glm::dvec3 a{mesh.positions[mesh.indices[t]]};
        const glm::dvec3 b{mesh.positions[mesh.indices[t + 1]]};
        const glm::dvec3 c{mesh.positions[mesh.indices[t + 2]]};
        // Positive when the triangle faces away from the origin, negative when it faces towards
        // it, so the space outside the solid cancels out.
        const double v = glm::dot(a, glm::cross(b, c)) / 6.0;
        volume += v;
        // A tetrahedron's centroid is the mean of its four corners, and the fourth corner here is
        // the origin.
        moment += v * (a + b + c) / 4.0;
    }
    VolumeMoments out;
    out.volume = volume;
    if (volume != 0.0) out.centroid = moment / volume;
    return out;
}

EdgeReport checkEdges(const MeshData& mesh) {
    const WeldMap weld = weldByPosition(mesh.positions);
    std::unordered_map<std::uint64_t, std::uint32_t> counts;
    counts.reserve(mesh.indices.size());
    // Direction matters: 1 to 2 and 2 to 1 get different keys.
    auto key = [](std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32) | to; };
    const std::size_t count = mesh.indices.size() / 3 * 3;
    for (std::size_t t = 0; t < count; t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t from = weld.canonical[mesh.indices[t + k]];
            const std::uint32_t to = weld.canonical[mesh.indices[t + (k + 1) % 3]];
            if (from != to) ++counts[key(from, to)];
        }
    }
    EdgeReport report;
    for (const auto& [edge, n] : counts) {
        report.edges += n;
        if (n > 1) report.repeated += n;
        // Looks up the swapped key: the low half, where the edge ended, becomes the start.
        const auto reverse =
            counts.find(key(static_cast<std::uint32_t>(edge), static_cast<std::uint32_t>(edge >> 32)));
        if (reverse == counts.end()) report.unmatched += n;
    }
    return report;
}

Bounds bounds(const MeshData& mesh) {
    Bounds b;
    if (mesh.positions.empty()) return b;
    b.min = b.max = mesh.positions.front();
    for (const glm::vec3& p : mesh.positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace rb::mesh
