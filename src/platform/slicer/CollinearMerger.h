#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/slicer/CutState.h"

namespace rb {

// Takes cut points out of the cut that lie on the line between their neighbours along it (a flat quad
// split in two puts one on its diagonal) or on a neighbour: each merges into its nearer neighbour, the
// side triangles around it follow, and those that would collapse are dropped. Kept, such a point forces a
// cap triangle of no area lying in the side face's plane. A merge is made only where every side triangle
// around the point keeps its facing and its plane (a flat neighbourhood), so the surface stays the same. Runs
// after the crossing triangles are split and before the caps are built.
class CollinearMerger {
  public:
    // `tolerance`: how far from the line a point may lie, in the mesh's units. Returns the merges made.
    std::size_t merge(CutState& state, float tolerance);

  private:
    std::uint32_t resolve(std::uint32_t point);
    glm::vec3 corner(const CutState& state, std::uint32_t vertex);
    bool hasPoint(const CutState& state, const SplitTriangle& t, std::uint32_t point);
    // The neighbour along the cut that point m would merge into (it lies in line with its neighbours, or
    // on one), or kNoId.
    std::uint32_t mergeTarget(std::uint32_t m, float tolerance) const;
    bool mayMerge(std::uint32_t m, float tolerance) const;
    bool tryMerge(CutState& state, std::uint32_t m, float tolerance);

    std::vector<glm::vec2> flat_;     // per point: its plane coordinates
    std::span<std::uint32_t> next_;   // CutState::pointNext
    std::span<std::uint8_t> degree_;  // CutState::pointLinks
    std::vector<std::uint32_t> prev_;
    std::vector<std::uint32_t> segmentFrom_;  // per point: its outgoing segment
    std::vector<std::uint32_t> alias_;        // per point: the point it merged into (itself if none)
    std::vector<std::uint32_t> entryStart_;   // per point: where its side triangles start in entries_
    std::vector<std::uint32_t> entries_;      // side triangles, grouped by point
    std::vector<std::uint32_t> memberNext_;   // per point: the next point merged into the same one, or kNoId
    std::vector<std::uint32_t> memberTail_;   // per point: the last point of its chain
    std::vector<std::uint8_t> dropped_;       // per split triangle
    std::vector<std::uint8_t> deadSegment_;
};

}  // namespace rb
