#pragma once

#include <cstdint>
#include <span>
#include <utility>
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
    // `triangles[first ..]` are counter-clockwise triples of point ids into `points`.
    void run(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& triangles, std::size_t first);

  private:
    void link(std::uint32_t slot, std::uint32_t other);

    struct Edge {
        std::uint64_t key = 0;       // the undirected edge: smaller point id in the high half
        std::uint32_t slot[2] = {};  // the first two slots along it, each as 2 * slot + direction
        std::uint32_t uses = 0;
        std::uint32_t stamp = 0;  // the run that filled the entry
    };
    std::vector<Edge> edges_;  // open-addressed by edge
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> filled_;  // the entries this run filled
    std::vector<std::uint32_t> across_;  // per corner slot: the slot of the same edge the other way round
    std::vector<std::uint32_t> stack_;
    std::vector<double> quality_;  // per triangle: the square of its smallest angle's sine
};

}  // namespace rb
