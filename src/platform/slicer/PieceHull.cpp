/*
 * Reduces a mesh to a bounded set of points for a convex hull, and turns a signed volume into a
 * mass with a floor. The point search welds first, then scans the distinct positions once per
 * direction, so its cost grows with their product.
 */
#include "platform/slicer/PieceHull.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/mesh/MeshWeld.h"

namespace rb {

std::vector<glm::vec3> hullPoints(const MeshData& mesh, std::size_t maxPoints) {
    assert(maxPoints >= 4 && "hullPoints: a hull needs at least four points");
    const mesh::WeldMap weld = mesh::weldByPosition(mesh.positions);
    std::vector<glm::vec3> distinct;
    distinct.reserve(weld.uniqueCount);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // A vertex that is its own canonical stands for its welded group, so each position enters
        // once.
        if (weld.canonical[i] == i) distinct.push_back(mesh.positions[i]);
    }
    if (distinct.size() <= maxPoints) return distinct;

    // Directions on a Fibonacci spiral; the support point along each one.
    std::vector<std::size_t> chosen;
    chosen.reserve(maxPoints);
    const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
    for (std::size_t k = 0; k < maxPoints; ++k) {
        // The half step keeps y strictly inside -1 to 1, so r never reaches zero: four points give
        // 0.75, 0.25, -0.25 and -0.75.
        const double y = 1.0 - 2.0 * (static_cast<double>(k) + 0.5) / static_cast<double>(maxPoints);
        const double r = std::sqrt(1.0 - y * y);
        const double a = golden * static_cast<double>(k);
        const glm::vec3 dir{static_cast<float>(r * std::cos(a)), static_cast<float>(y),
                            static_cast<float>(r * std::sin(a))};
        std::size_t best = 0;
        float bestDot = glm::dot(dir, distinct[0]);
        for (std::size_t i = 1; i < distinct.size(); ++i) {
            const float d = glm::dot(dir, distinct[i]);
            if (d > bestDot) {
                bestDot = d;
                best = i;
            }
        }
        chosen.push_back(best);
    }
    // Several directions can pick the same vertex. Sorting brings the repeats together for
    // unique() and restores mesh order; the result may hold fewer than maxPoints.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    std::vector<glm::vec3> out;
    out.reserve(chosen.size());
    for (const std::size_t i : chosen) out.push_back(distinct[i]);
    return out;
}

float massFromVolume(double volume, float density, float minMass) {
    // The volume's sign is dropped: -0.002 at density 1000 weighs 2.
    return std::max(minMass, static_cast<float>(std::abs(volume) * static_cast<double>(density)));
}

}  // namespace rb
