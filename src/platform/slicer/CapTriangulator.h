#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/DelaunayFlips.h"

namespace rb {

// Triangulates one face of a cut: an outer loop with any number of holes, in plane coordinates. Ear
// clipping, holes joined to the outer loop by bridge edges first, then inner edges flipped toward
// Delaunay so that no triangle is thinner than the outline makes it. Every loop vertex is kept (collinear and
// repeated points included), so each loop edge ends up in exactly one triangle and the face closes the
// cut without gaps. When the triangles' area does not come out equal to the polygon's (self-touching or
// numerically hopeless input), the face is fanned loop by loop instead: still closed, area still right.
class CapTriangulator {
  public:
    enum class Outcome { Exact, Fanned };

    // `ids[loopStarts[i] .. loopStarts[i + 1])` are the point ids of loop i. Loop 0 is the outer boundary,
    // counter-clockwise; the others are holes inside it, clockwise. Appends counter-clockwise triangles
    // (point ids) to `triangles`.
    Outcome triangulate(std::span<const glm::dvec2> points, std::span<const std::uint32_t> ids,
                        std::span<const std::uint32_t> loopStarts, std::vector<std::uint32_t>& triangles);

  private:
    struct Node {
        glm::dvec2 at{0.0};
        std::uint32_t point = 0;
        std::uint32_t prev = 0;
        std::uint32_t next = 0;
        // The triangle slot across the outgoing edge (node, next), once a triangle on the other side has
        // it, and for a bridge edge the node running back along it with the slot that took it first.
        std::uint32_t across = DelaunayFlips::kNone;
        std::uint32_t twin = DelaunayFlips::kNone;
        std::uint32_t pending = DelaunayFlips::kNone;
        bool removed = false;
        bool listedReflex = false;
    };

    glm::dvec2 at(std::uint32_t node) const { return nodes_[node].at; }
    std::uint32_t addLoop(std::span<const std::uint32_t> loop);
    bool bridge(std::uint32_t outer, std::uint32_t hole);
    bool locallyInside(std::uint32_t node, glm::dvec2 p) const;
    bool isEar(std::uint32_t node, int mode, double& area);
    void noteIfReflex(std::uint32_t node);
    bool clipEars(std::uint32_t start, std::size_t count, std::vector<std::uint32_t>& out);
    void emit(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::vector<std::uint32_t>& out);
    void consume(std::uint32_t node, std::uint32_t slot);

    std::span<const glm::dvec2> points_;
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> reflex_;
    std::vector<std::uint32_t> holeOrder_;
    std::vector<std::uint32_t> holeStarts_;
    std::vector<double> holeMaxX_;
    std::size_t firstSlot_ = 0;
    double covered_ = 0.0;               // the area of the triangles clipped so far
    std::vector<std::uint32_t> across_;  // per corner slot of the face's triangles, for the flips
    DelaunayFlips flips_;
};

}  // namespace rb
