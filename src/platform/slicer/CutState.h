#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshComponents.h"
#include "platform/mesh/MeshData.h"
#include "platform/slicer/PassPool.h"
#include "platform/slicer/SlicePlane.h"
#include "platform/slicer/SliceTarget.h"
#include "platform/slicer/SliceTypes.h"
#include "platform/slicer/TriangleSums.h"

namespace rb {

inline constexpr std::uint32_t kNoId = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint8_t kMixedRun = 2;
inline constexpr std::uint8_t kOneInOneOut = 1 | (1 << 2);  // CutState::pointLinks of a point inside a line

// Where a triangle edge crosses the plane, for one mesh edge: the cut vertex of the sides. `geometric` is
// the cut point shared by every mesh edge between the same two welded corners (so that the sides and the
// cap meet at identical positions); the attributes are interpolated from `from` to `to` at `t`.
struct EdgeCut {
    std::uint32_t geometric = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    float t = 0.0f;
};

// A side triangle made from a triangle that crosses the plane. Ids below the mesh's vertex count are mesh
// vertices; the others are edge cuts (id - vertex count) on this triangle's side.
struct SplitTriangle {
    std::uint32_t v[3] = {0, 0, 0};
    SliceSide side = SliceSide::Below;
};

// Working data of one cut, filled step by step by the slicer, the cap builder, the part resolver and the
// piece assembler. Kept between cuts so that its buffers are reused.
struct CutState {
    const MeshData* mesh = nullptr;
    std::span<const std::uint32_t> canonical;  // empty: every vertex is its own corner
    std::span<const std::uint8_t> unused;      // empty: every vertex is used
    const mesh::Components* components = nullptr;
    std::span<const std::uint32_t> enclosing;  // per component: the shell around a cavity; empty: none
    std::span<const std::uint32_t> extremes;   // per component: its lowest and highest vertex along x, y, z
    const TriangleSums* sums = nullptr;        // over all of the mesh's triangles; null: integrate both sides
    std::span<const TriangleSums> blockSums;   // per kSumBlock triangles; empty when `sums` is null
    std::span<const glm::vec4> vertexBounds;   // SliceTarget::vertexBounds(), or empty
    std::span<const glm::vec4> triangleBounds;                   // SliceTarget::triangleBounds(), or empty
    std::span<const SliceTarget::ComponentSpan> componentSpans;  // SliceTarget::componentSpans()
    std::span<const TriangleSums> componentSums;                 // SliceTarget::componentSums()
    float scale = 1.0f;                                          // SliceTarget::scale()
    SlicePlane plane;                                            // unit normal, moved off the vertices
    glm::vec3 axisU{1.0f, 0.0f, 0.0f};  // plane coordinates: cross(axisU, axisV) == normal
    glm::vec3 axisV{0.0f, 0.0f, 1.0f};
    bool connect = true;  // split each side into its connected parts

    std::vector<float>
        distance;  // signed distance of each vertex to the plane asked for (equal for welded ones)
    std::vector<std::uint8_t> above;  // 1 when the vertex lies above the plane (equal for welded ones)
    // The mesh's vertices in chunks of vertexChunkSize (one chunk unless the mesh is large; a multiple of
    // SliceTarget::kBoundBlock), with each chunk's used vertices and those of them above the plane.
    std::size_t vertexChunkSize = 0;
    // Per run of SliceTarget::kBoundBlock vertices: 0 or 1 when it lies clear of the plane below or above
    // (all its vertices on that side), kMixedRun when its vertices were looked at one by one.
    std::vector<std::uint8_t> runSide;
    std::vector<std::uint32_t> chunkUsed;
    std::vector<std::uint32_t> chunkUp;
    std::size_t fullBelow = 0;  // triangles wholly on one side
    std::size_t fullAbove = 0;
    // The mesh's triangles in chunks of chunkSize (one chunk unless the mesh is large; a multiple of
    // kSumBlock), with each chunk's whole triangles per side; the pass pool runs the chunks.
    std::size_t chunkSize = 0;
    std::vector<std::size_t> chunkBelow;
    std::vector<std::size_t> chunkAbove;
    PassPool* pool = nullptr;
    std::vector<std::uint32_t> crossing;  // triangles that cross the plane
    // Per run of kSumBlock triangles: 0 or 1 when all of them lie wholly below or above (the run lies clear
    // of the plane, or its triangles were looked at), kMixedRun when some cross or the sides differ (empty
    // when the target has no balls for the runs).
    std::vector<std::uint8_t> triangleRunSide;

    std::vector<glm::vec3> cutPoints;           // per geometric cut point
    std::vector<std::uint32_t> pointComponent;  // per cut point: the mesh component it cuts
    std::vector<EdgeCut> edgeCuts;              // per mesh edge that crosses
    std::vector<SplitTriangle> splitTriangles;
    std::vector<std::uint32_t> segments;  // pairs of cut points along the cut, wound for the lower cap
    // Per cut point, as CollinearMerger leaves the segments: the point its segment leads to (kNoId if none),
    // and how many segments come in (low two bits) and go out (next two bits), each counted up to 2.
    std::vector<std::uint32_t> pointNext;
    std::vector<std::uint8_t> pointLinks;
    std::vector<std::uint32_t>
        mergedPoints;  // pairs (point, the neighbour it merged into): see CollinearMerger

    std::vector<std::uint32_t> loopPoints;    // a point of every closed cut loop
    std::vector<std::uint32_t> openPoints;    // a point of every cut line that does not close
    std::vector<std::uint32_t> capTriangles;  // triples of cut points, wound for the lower cap (normal up)
    std::vector<std::uint32_t> capFace;       // per cut point: a point standing for its cap face, or kNoId

    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(mesh->positions.size()); }
    std::uint32_t corner(std::uint32_t vertex) const {
        return canonical.empty() ? vertex : canonical[vertex];
    }
};

}  // namespace rb
