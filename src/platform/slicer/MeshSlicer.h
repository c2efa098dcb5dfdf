#pragma once

#include "platform/render/MeshData.h"
#include "platform/slicer/CapBuilder.h"
#include "platform/slicer/CollinearMerger.h"
#include "platform/slicer/CutState.h"
#include "platform/slicer/EdgeCutMap.h"
#include "platform/slicer/PartResolver.h"
#include "platform/slicer/PassPool.h"
#include "platform/slicer/PieceAssembler.h"
#include "platform/slicer/SlicePlane.h"
#include "platform/slicer/SliceTarget.h"
#include "platform/slicer/SliceTypes.h"

namespace rb {

// Cuts meshes along planes into closed pieces. One cut: classify the vertices against the plane (moving
// the plane a hair off any vertex that lies on it), split the triangles that cross it, cap each side along
// the cut loops, and hand every connected part of a side out as a piece of its own. An instance keeps its
// working buffers between cuts; use one per thread.
class MeshSlicer {
  public:
    // `helpers`: threads besides the caller's that run the whole-mesh passes of large meshes in chunks. None
    // by default: measured on a machine whose cores were all busy, helpers made a 1.3M-triangle cut slower
    // (bench_slicer shows both); the game's meshes are far below the size that would use them.
    explicit MeshSlicer(int helpers = kHelpers)
        : pool_(helpers), chunks_(static_cast<std::size_t>(helpers) + 1) {}

    SliceResult cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options);
    // The same cut into `result`, reusing the storage of the pieces it already holds (a worker that gets
    // spent pieces back cuts without allocating).
    void cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options,
             SliceResult& result);

  private:
    // Meshes from this many triangles up run their whole-mesh passes in chunks on the pass pool.
    static constexpr std::size_t kParallelTriangles = 1u << 17;
    static constexpr int kHelpers = 0;

    void classify(const SlicePlane& plane, float eps, SliceResult& result);
    float chooseShift(float eps, bool onPlane);
    void keepThinSidesWhole(float eps, float shift);
    void sortTriangles();
    void dropThinPieces(const SlicePlane& asked, float eps, SliceResult& result);
    void splitCrossing();
    std::uint32_t edgeCut(std::uint32_t a, std::uint32_t b);

    PassPool pool_;
    std::size_t chunks_ = 1;
    CutState state_;
    std::vector<std::vector<std::uint32_t>> chunkCrossing_;
    EdgeCutMap edgeIds_;         // mesh edge -> edge cut
    EdgeCutMap pointIds_;        // welded corner pair -> cut point
    std::vector<float> pointT_;  // per cut point: where it lies from the lower corner id to the higher one
    std::vector<std::uint32_t> close_;   // vertices near the plane
    std::vector<std::uint8_t> touched_;  // per component: has a vertex near the plane
    std::vector<std::uint8_t> flip_;
    std::vector<std::uint8_t> farSides_;  // per component: 1 below, 2 above, for vertices at least eps away
    std::vector<std::uint8_t> nearSides_;
    CollinearMerger merger_;
    CapBuilder caps_;
    PartResolver parts_;
    PieceAssembler assembler_;
};

// One cut with fresh buffers: checks and welds `mesh` first (a SliceTarget made once saves that work).
SliceResult cut(const MeshData& mesh, const SlicePlane& plane, const SliceOptions& options = {});

}  // namespace rb
