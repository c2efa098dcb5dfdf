#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// Improves a triangulated cap face: flips every inner edge whose two triangles form a convex quad that
// the other diagonal splits with a larger smallest angle (Delaunay's test, which also removes triangles
// of no area along the outline), until none is left. The face's outline and area stay as they are; only
// inner edges change. Ear clipping leaves long slivers wherever the outline has many points in a row;
// after the flips each triangle's smallest angle is as large as the outline allows.
class DelaunayFlips {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // `triangles` are counter-clockwise triples of point ids into `points`; corner slot s starts the edge
    // (triangles[s], triangles[s + 1 within its triangle]). `across[s]` is the slot running back along the
    // same edge in the neighbouring triangle, or kNone on the outline; both are kept up to date.
    void run(std::span<const glm::dvec2> points, std::span<std::uint32_t> triangles,
             std::span<std::uint32_t> across);

  private:
    std::vector<std::uint32_t> stack_;
    std::vector<double> quality_;  // per triangle: the square of its smallest angle's sine
};

}  // namespace rb
