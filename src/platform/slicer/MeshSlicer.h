#pragma once

#include "platform/mesh/MeshData.h"
#include "platform/slicer/CapBuilder.h"
#include "platform/slicer/CollinearMerger.h"
#include "platform/slicer/CutState.h"
#include "platform/slicer/EdgeCutMap.h"
#include "platform/slicer/MeshPool.h"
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
    // Meshes from this many triangles up run their mesh-sized passes in chunks on the pass pool: below
    // it, waking the helpers costs more than they save.
    static constexpr std::size_t kParallelTriangles = 1u << 17;
    // `helpers`: threads besides the caller's that run the mesh-sized passes of meshes from
    // `parallelFrom` triangles up in chunks (per-chunk counts and prefix sums, so the result does not
    // depend on the threads). The default takes a few from the hardware; the game's meshes are far below
    // the size that uses them, so their threads never start. Cuts whose pieces take `streamFrom` bytes or
    // more write them past the caches.
    explicit MeshSlicer(int helpers = defaultHelpers(), std::size_t parallelFrom = kParallelTriangles,
                        std::size_t streamFrom = PieceAssembler::kStreamBytes);

    // Helpers for a machine with this many hardware threads: none on two cores or fewer, else up to 3.
    static int defaultHelpers(unsigned hardwareThreads);
    static int defaultHelpers();

    // Readies this slicer and `pool` for `cuts` cuts of `target` without page faults (at a level load,
    // off the frame): cuts through its middle size the working buffers, and the pool gets two spares per
    // cut written through, one for a piece as large as the whole mesh and one for half of it, each with
    // room for the cut (twice what those cuts crossed).
    void reserveFor(const SliceTarget& target, MeshPool& pool, std::size_t cuts = 1);
    // Takes the storage of `pieces` pieces of `target` from `pool` into `result` (the first with room for
    // the whole mesh, the next for half of it, as reserveFor() made them).
    static void takeStorage(const SliceTarget& target, MeshPool& pool, SliceResult& result,
                            std::size_t pieces = 2);

    SliceResult cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options);
    // The same cut into `result`, reusing the storage of the pieces it already holds (a worker that gets
    // spent pieces back cuts without allocating).
    void cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options,
             SliceResult& result);

  private:
    // Chunks per thread: more chunks than threads, so that a thread whose core is busy holds up little.
    static constexpr std::size_t kChunksPerThread = 4;

    void classify(const SlicePlane& plane, float eps, SliceResult& result);
    void countSides(std::size_t chunk);
    float chooseShift(float eps, bool onPlane);
    void keepThinSidesWhole(float eps);
    void sortTriangles();
    void dropThinPieces(const SlicePlane& asked, float eps, SliceResult& result);
    void splitCrossing();
    // The cut vertex on mesh edge (a, b); `slot` is the corner slot that starts it when the target numbers
    // its edges, else kNoId (looked up by the pair).
    std::uint32_t edgeCut(std::uint32_t a, std::uint32_t b, std::uint32_t slot);

    PassPool pool_;
    std::size_t threads_ = 1;       // the caller and the helpers
    std::size_t parallelFrom_ = 0;  // triangles
    std::size_t chunks_ = 1;        // of this cut's passes
    CutState state_;
    std::vector<std::vector<std::uint32_t>> chunkCrossing_;
    std::vector<std::vector<std::uint32_t>> chunkClose_;
    std::vector<std::uint8_t> chunkFlags_;  // per vertex chunk: 1 a vertex near the plane, 2 one within eps
    EdgeCutMap edgeIds_;                    // mesh edge -> edge cut
    EdgeCutMap pointIds_;                   // welded corner pair -> cut point
    // With the target's edge numbers instead: per edge its cut, per welded edge its cut point (kNoId
    // where this cut has none), and the ones this cut set.
    std::span<const std::uint32_t> edges_;
    std::span<const std::uint32_t> weldedEdges_;
    std::uint32_t edgeCount_ = 0;
    std::uint32_t weldedEdgeCount_ = 0;
    std::vector<std::uint32_t> edgeCutOf_;
    std::vector<std::uint32_t> pointOf_;
    std::vector<std::uint32_t> touchedEdges_;
    std::vector<std::uint32_t> touchedPoints_;
    // Signed distance of a vertex from the plane asked for (as the classify pass works it out).
    float distanceOf(std::uint32_t v) const {
        const glm::vec3 p = state_.mesh->positions[v];
        return normal_.x * p.x + normal_.y * p.y + normal_.z * p.z - offset_;
    }

    glm::vec3 normal_{0.0f, 1.0f, 0.0f};  // unit normal of the plane
    float offset_ = 0.0f;                 // dot(normal, point) of the plane asked for
    float clear_ = 0.0f;  // a run of vertices or triangles this far from the plane is wholly on one side
    float shift_ = 0.0f;  // of the plane, along its normal; the distances are from the plane asked for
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
