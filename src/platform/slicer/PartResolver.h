#pragma once

#include <cstdint>
#include <vector>

#include "platform/slicer/CutState.h"
#include "platform/slicer/SliceTypes.h"
#include "platform/slicer/UnionFind.h"

namespace rb {

// Sorts what a cut produced into parts (the future pieces). A component the plane misses stays one part.
// A component whose cut is exactly one closed loop (no open lines) falls into one part per side: every
// region of a side touches the cut (else it would be a component of its own), and consecutive points of
// the loop share a triangle on either side, so the loop's copies on a side are all one region. Only
// components with several loops or open lines need their triangles joined one by one. Cap faces join the
// loops they span (a ring-shaped cap joins an outer and an inner shell); a cavity the plane misses joins
// the part of its shell that holds it.
class PartResolver {
  public:
    void resolve(const CutState& state);

    std::size_t partCount() const { return sides_.size(); }
    SliceSide side(std::uint32_t part) const { return sides_[part]; }
    // Every side holds at most one part: the part of a vertex follows from its side alone.
    bool uniform() const { return uniform_; }
    std::uint32_t sidePart(std::uint8_t above) const { return sidePart_[above]; }
    // Part of each mesh vertex (kNoId for unused vertices); filled only when not uniform.
    const std::vector<std::uint32_t>& vertexParts() const { return vertexPart_; }
    // The component a part is, whole (the plane missed it and no cavity joined it), or kNoId.
    std::uint32_t wholeComponent(std::uint32_t part) const { return partWhole_[part]; }
    // Part of a cut point's copy on a side.
    std::uint32_t pointPart(std::uint32_t point, SliceSide side) const {
        return pointPart_[2 * point + static_cast<std::uint32_t>(side)];
    }

  private:
    std::uint32_t newPart(SliceSide side);
    std::uint32_t partOfRoot(std::uint32_t root, SliceSide side);
    std::uint32_t element(const CutState& state, std::uint32_t vertex, SliceSide side) const;
    void joinSplitTriangles(const CutState& state);
    void joinComplexTriangles(const CutState& state);
    void labelVertices(const CutState& state);
    bool heldCavity(const CutState& state, std::uint32_t component) const;
    void placeCavities(const CutState& state);
    void addWholePart(const CutState& state, std::size_t component);
    bool withinComponents(const CutState& state) const;
    void resolveSimple(const CutState& state);
    void finish(const CutState& state);

    std::vector<SliceSide> sides_;
    std::vector<std::uint32_t> partWhole_;  // per part: see wholeComponent()
    bool uniform_ = true;
    std::uint32_t sidePart_[2] = {kNoId, kNoId};
    std::vector<std::uint32_t> vertexPart_;
    std::vector<std::uint32_t> pointPart_;

    // Per component: 1 when the plane crosses it, its first cut point, its loops and open lines.
    std::vector<std::uint8_t> crossed_;
    std::vector<std::uint8_t> complex_;
    std::vector<std::uint32_t> firstPoint_;
    std::vector<std::uint32_t> loops_;
    std::vector<std::uint32_t> open_;
    std::vector<std::uint32_t> wholePart_;   // part of a component the plane misses
    std::vector<std::uint32_t> sideParts_;   // part of each side of a simply crossed component
    std::vector<std::uint32_t> cavityPart_;  // part of an uncut cavity: the one of its shell around it
    bool anyComplex_ = false;
    std::uint32_t cornerBase_ = 0;  // set elements: cut point copies first, then corners (complex only)
    UnionFind sets_;
    std::vector<std::uint32_t> partOfRoot_;
};

}  // namespace rb
