#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/CapTriangulator.h"
#include "platform/slicer/CutState.h"

namespace rb {

// Closes the cut: joins the cut segments into loops, groups the loops into faces (an outer loop with the
// holes inside it) and triangulates each face. Lines that do not close (an open mesh) get no cap.
class CapBuilder {
  public:
    struct Report {
        std::size_t openChains = 0;
        std::size_t fallbackCaps = 0;
    };
    // Reads the cut points of `state` and the links between them that CollinearMerger::merge left; fills
    // its loops, cap triangles and cap faces.
    Report build(CutState& state);

  private:
    void findLoops(CutState& state);
    bool contains(std::size_t loop, glm::dvec2 p) const;
    void addFace(CutState& state, std::size_t outer, Report& report);

    std::vector<std::uint8_t> visited_;
    std::vector<std::uint32_t> chain_;
    std::vector<std::uint32_t> loopIds_;     // closed loops, one after another
    std::vector<std::uint32_t> loopStarts_;  // loop i is loopIds_[loopStarts_[i] .. loopStarts_[i + 1])
    std::vector<double> loopArea_;
    std::vector<std::int64_t> holeOf_;  // per loop: the outer loop holding this hole, or -1
    std::vector<glm::dvec2> points_;    // plane coordinates per cut point
    std::vector<std::uint32_t> faceIds_;
    std::vector<std::uint32_t> faceStarts_;
    CapTriangulator triangulator_;
};

}  // namespace rb
