#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"

namespace rb {

// Sums over a set of triangles from which their volume and first moment about any origin o follow in
// closed form. With n = cross(b - a, c - a), w = dot(a, n) and s = a + b + c per triangle, six times the
// tetrahedron volume from o is w - dot(o, n), and 24 times its first moment is that times (s - 3o):
//   volume6(o) = W - dot(o, N)
//   moment24(o) = WS - 3o W - Q o + 3o dot(o, N)
// where W = sum w, N = sum n, WS = sum w s and Q = sum s n^T.
struct TriangleSums {
    double w = 0.0;
    glm::dvec3 n{0.0};
    glm::dvec3 ws{0.0};
    glm::dmat3 q{0.0};

    void add(glm::dvec3 a, glm::dvec3 b, glm::dvec3 c);
    TriangleSums& operator+=(const TriangleSums& o) {
        w += o.w;
        n += o.n;
        ws += o.ws;
        q += o.q;
        return *this;
    }
    double volume6(glm::dvec3 origin) const { return w - glm::dot(origin, n); }
    glm::dvec3 moment24(glm::dvec3 origin) const {
        return ws - 3.0 * origin * w - q * origin + 3.0 * origin * glm::dot(origin, n);
    }
};

// The sums over every triangle of a mesh.
TriangleSums sumTriangles(const MeshData& mesh);
// The sums over each run of kSumBlock consecutive triangles (the last run may be shorter): a cut adds
// those of the runs that lie wholly on one side instead of visiting their triangles' corners.
inline constexpr std::size_t kSumBlock = 16;
std::vector<TriangleSums> sumTriangleBlocks(const MeshData& mesh);
// The sums over the listed triangles (by triangle number).
TriangleSums sumTriangles(const MeshData& mesh, std::span<const std::uint32_t> triangles);

}  // namespace rb
