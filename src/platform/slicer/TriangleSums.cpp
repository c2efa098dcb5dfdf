/*
 * Folds triangles into sums that don't depend on an origin, so volume and first moment about any
 * point follow later without revisiting a corner. Whole meshes, fixed blocks and picked triangles
 * all go through add, which widens nothing itself: callers convert positions to double first. The
 * sums are purely additive, so partial results can be joined with +=.
 */
#include "platform/slicer/TriangleSums.h"

namespace rb {

void TriangleSums::add(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c) {
    // Winding sets the sign: corners (1,0,0), (0,1,0), (0,0,1) give normal (1,1,1) and wt 1, six
    // times the tetrahedron's volume of 1/6; swapping two corners gives -1.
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
    const auto& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        sums.add(glm::dvec3{mesh.positions[idx[t]]}, glm::dvec3{mesh.positions[idx[t + 1]]},
                 glm::dvec3{mesh.positions[idx[t + 2]]});
    }
    return sums;
}

std::vector<TriangleSums> sumTriangleBlocks(const MeshData& mesh) {
    const auto& idx = mesh.indices;
    const std::size_t triangles = idx.size() / 3;
    // Rounds up so a partial last run gets its own block: 33 triangles need (33 + 15) / 16 = 3
    // blocks, and an empty mesh gets none.
    std::vector<TriangleSums> blocks((triangles + kSumBlock - 1) / kSumBlock);
    for (std::size_t t = 0; t < triangles; ++t) {
        blocks[t / kSumBlock].add(glm::dvec3{mesh.positions[idx[3 * t]]},
                                  glm::dvec3{mesh.positions[idx[3 * t + 1]]},
                                  glm::dvec3{mesh.positions[idx[3 * t + 2]]});
    }
    return blocks;
}

TriangleSums sumTriangles(const MeshData& mesh, std::span<const std::uint32_t> triangles) {
    TriangleSums sums;
    // A triangle listed twice is counted twice, and numbers are not range-checked.
    for (const std::uint32_t t : triangles) {
        sums.add(glm::dvec3{mesh.positions[mesh.indices[3 * t]]},
                 glm::dvec3{mesh.positions[mesh.indices[3 * t + 1]]},
                 glm::dvec3{mesh.positions[mesh.indices[3 * t + 2]]});
    }
    return sums;
}

}  // namespace rb
