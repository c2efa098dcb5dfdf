#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/CutState.h"
#include "platform/slicer/PartResolver.h"
#include "platform/slicer/SliceTypes.h"

namespace rb {

// Last step of a cut: writes every part out as a piece (its vertices in mesh order, then its cut and cap
// vertices; its whole triangles, then split and cap triangles), with its volume and centre. Reuses the
// storage of the pieces already in the result. When each side is one part (the usual cut) the mesh-sized
// passes run a two-way version that keeps its cursors and sums in registers.
class PieceAssembler {
  public:
    // Pieces of this many bytes or more (the whole cut's) by default write their whole vertices and
    // triangles past the caches: they could not stay in them, and plain stores read every line in first.
    static constexpr std::size_t kStreamBytes = std::size_t{16} << 20;

    explicit PieceAssembler(std::size_t streamFrom = kStreamBytes) : streamFrom_(streamFrom) {}

    // Starts writing the whole vertices and triangles of each side on the pass pool's helpers, as they
    // go if each side is one part, while the caller splits, caps and resolves the parts; assemble() then
    // takes them (or, if the sides are not one part each, writes over them). Only for chunked passes.
    void startWhole(const CutState& state, SliceResult& result);
    // For a cut that ends before assemble(): what startWhole() began is not taken.
    void dropWhole() { early_ = false; }
    void assemble(const CutState& state, const PartResolver& parts, const SliceOptions& options,
                  SliceResult& result);

  private:
    // Where the next vertex and index of a part go, and its running sums.
    struct Fill {
        std::uint32_t vertexCount = 0;
        std::uint32_t triangleCount = 0;
        std::uint32_t capVertices = 0;  // of vertexCount: the cap's, written last
        std::uint32_t vertices = 0;     // written so far
        std::uint32_t indices = 0;
        glm::vec3* positions = nullptr;
        glm::vec3* normals = nullptr;
        glm::vec4* colors = nullptr;
        glm::vec2* uvs = nullptr;
        std::uint32_t* index = nullptr;
        double volume = 0.0;     // six times the volume
        glm::dvec3 moment{0.0};  // twenty-four times the first moment
        TriangleSums blocks;     // of runs of whole triangles added as one (see labelledTriangles)
    };

    // Where a side's whole vertices and triangles go.
    struct SideOut {
        glm::vec3* positions = nullptr;
        glm::vec3* normals = nullptr;
        glm::vec4* colors = nullptr;
        glm::vec2* uvs = nullptr;
        std::uint32_t* index = nullptr;
    };
    static SideOut sideOut(const Fill* f);
    void wholeVertices(const CutState& state, const SideOut (&out)[2], std::size_t chunk);
    template <bool kStream>
    void wholeTriangles(const CutState& state, const SideOut (&out)[2], std::size_t chunk);
    void wholeTriangles(const CutState& state, const SideOut (&out)[2], std::size_t chunk);
    void addWholeSums(const CutState& state, Fill* below, Fill* above);

    bool finishWhole(const CutState& state, const PartResolver& parts, const SliceOptions& options,
                     SliceResult& result);
    void countUniform(const CutState& state, const PartResolver& parts);
    void findBlocks(const CutState& state, const PartResolver& parts);
    // Calls walk(block part or kNoId, first vertex, vertex end, first triangle, triangle end) per
    // component span, or once over the whole mesh when there are no blocks.
    template <typename Walk>
    void forEachSpan(const CutState& state, Walk&& walk) const;
    void countLabelled(const CutState& state, const PartResolver& parts);
    void matchStorage(SliceResult& result);
    void prepare(const CutState& state, const SliceOptions& options, SliceResult& result);
    // Points the fill at the piece's arrays (sized already) and gives the piece its colours.
    static void attach(Fill& f, MeshData& m, const MeshData& mesh, const SliceOptions& options);
    void uniformVertices(const CutState& state, const PartResolver& parts);
    void uniformTriangles(const CutState& state, const PartResolver& parts);
    void labelledVertices(const CutState& state, const PartResolver& parts);
    void labelledTriangles(const CutState& state, const PartResolver& parts);
    void cutVertices(const CutState& state, const PartResolver& parts, const SliceOptions& options);
    void cutTriangles(const CutState& state, const PartResolver& parts);
    void uniformCut(const CutState& state, const PartResolver& parts, const SliceOptions& options);
    void addTriangle(std::uint32_t part, const std::uint32_t (&ids)[3], const glm::vec3 (&at)[3]);

    std::size_t streamFrom_ = kStreamBytes;
    bool stream_ = false;     // this cut's pieces are written past the caches
    unsigned integrate_ = 3;  // bit s: side s's volume terms are summed (else taken from the totals)
    // What startWhole() began: per side its storage, where it came from and where it writes.
    bool early_ = false;
    MeshData sideMesh_[2];
    std::uint32_t sideSlot_[2] = {0, 0};
    SideOut sideOut_[2];
    std::atomic<std::size_t> verticesDone_{0};  // vertex chunks written
    std::vector<Fill> fills_;
    std::vector<std::uint32_t> blockPart_;  // per component: the part it is written to as a block, or kNoId
    std::vector<std::uint32_t> order_;      // parts by size
    std::vector<std::uint32_t> roomy_;      // result pieces by the room their storage has
    std::vector<MeshData> spareMeshes_;
    std::vector<std::uint32_t> local_;     // per mesh vertex: its index in its piece
    std::vector<std::uint32_t> cutLocal_;  // per edge cut and side
    std::vector<glm::vec3> cutAt_;         // per edge cut: its point about the plane's point
    std::vector<std::uint32_t> capLocal_;  // per cut point and side (capped points only); per cut point
                                           // when each side is one part
    // Per chunk and side: the target's sums of the runs wholly on that side, and the volume and moment
    // terms (about the plane's point) of the other whole triangles.
    struct ChunkSums {
        TriangleSums whole[2];
        glm::dvec4 corners[2] = {glm::dvec4{0.0}, glm::dvec4{0.0}};
    };
    std::vector<ChunkSums> chunkSums_;
};

}  // namespace rb
