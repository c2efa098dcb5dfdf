#include "platform/slicer/TriangleSums.h"

namespace rb {

void TriangleSums::add(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c) {
    const glm::dvec3 normal = glm::cross(b - a, c - a);
    const double wt = glm::dot(a, normal);
    const glm::dvec3 s = a + b + c;
    w += wt;
    n += normal;
    ws += wt * s;
    q += glm::outerProduct(s, normal);  // column j = s * normal[j], so (q * o) = s * dot(normal, o)
}

TriangleSums sumTriangles(const MeshData& mesh) {
    TriangleSums sums;
    const std::vector<std::uint32_t>& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        sums.add(glm::dvec3{mesh.positions[idx[t]]}, glm::dvec3{mesh.positions[idx[t + 1]]},
                 glm::dvec3{mesh.positions[idx[t + 2]]});
    }
    return sums;
}

TriangleSums sumTriangles(const MeshData& mesh, std::span<const std::uint32_t> triangles) {
    TriangleSums sums;
    for (const std::uint32_t t : triangles) {
        sums.add(glm::dvec3{mesh.positions[mesh.indices[3 * t]]},
                 glm::dvec3{mesh.positions[mesh.indices[3 * t + 1]]},
                 glm::dvec3{mesh.positions[mesh.indices[3 * t + 2]]});
    }
    return sums;
}

}  // namespace rb
