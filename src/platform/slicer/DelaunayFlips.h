#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// Improves a triangulated cap face: flips every inner edge whose two triangles form a convex quad that
// the other diagonal splits with a larger smallest angle (Delaunay's test, which also removes triangles
// of no area along the outline), until none is left. The
// face's outline and area stay as they are; only inner edges change. Ear clipping leaves long slivers
// wherever the outline has many points in a row; after the flips each triangle's smallest angle is as
// large as the outline allows.
class DelaunayFlips {
  public:
    // `triangles[first ..]` are counter-clockwise triples of point ids into `points`.
    void run(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& triangles, std::size_t first);

  private:
    static std::uint64_t key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }
    void link(std::uint64_t edge, std::uint32_t corner);

    std::unordered_map<std::uint64_t, std::uint32_t> edges_;  // directed edge -> triangle corner slot
    std::vector<std::uint64_t> stack_;
};

}  // namespace rb
