#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/mesh/MeshComponents.h"
#include "platform/mesh/MeshData.h"
#include "platform/slicer/TriangleSums.h"

namespace rb {

// A mesh made ready for cutting: checked once, its corners welded by position, its surface checked (faces
// that two touching solids share are dropped, which welds them into one; any other non-manifold edge
// refuses the mesh), its connected parts found and its cavities matched with the shells around them, so
// that any number of cuts (on any thread: the target is immutable) skip that work. A slicer component
// builds one for its configured target mesh.
class SliceTarget {
  public:
    enum class Welding {
        ByPosition,  // corners at the same position are one (flat-shaded meshes repeat them per face)
        ByIndex,     // the mesh shares its vertices between triangles; skip the weld
    };

    enum class Use {
        ManyCuts,  // also sum up the whole mesh once, so that each cut integrates only one side's volume
        OneCut,    // skip that: a single cut integrates both sides itself
    };

    explicit SliceTarget(std::shared_ptr<const MeshData> mesh, Welding welding = Welding::ByPosition,
                         Use use = Use::ManyCuts);
    // A target that borrows `mesh`: the caller keeps it alive and unchanged while the target is used.
    static SliceTarget borrow(const MeshData& mesh, Welding welding = Welding::ByPosition,
                              Use use = Use::ManyCuts);

    // The mesh as cut: the one given, or a copy without the faces that touching solids shared.
    const MeshData& mesh() const { return *mesh_; }
    // The mesh's size: its largest extent, or its largest coordinate if that is larger (float precision
    // follows the coordinates). The plane epsilon of a cut is relative to it.
    float scale() const { return scale_; }
    // Empty when the mesh is fine; otherwise what is wrong with it (the cut then rejects it).
    const std::string& error() const { return error_; }
    // Welded corner of each vertex; empty when no two vertices share a position.
    std::span<const std::uint32_t> canonical() const { return canonical_; }
    // Vertices that no triangle uses; empty when every vertex is used.
    std::span<const std::uint8_t> unused() const { return unused_; }
    // Connected parts of the mesh.
    const mesh::Components& components() const { return components_; }
    // Per component: the closed shell around it when it is a cavity (a closed part wound inward), else
    // the largest uint32. Empty when the mesh has no cavity.
    std::span<const std::uint32_t> enclosing() const { return enclosing_; }
    // Per component, six vertices: its lowest and highest along x, y and z (a quick look at how far it
    // reaches on either side of a plane).
    std::span<const std::uint32_t> extremes() const { return extremes_; }
    // Sums over all triangles, for volumes and centres about any point; null for a one-cut target.
    const TriangleSums* sums() const { return hasSums_ ? &sums_ : nullptr; }
    // The same sums per run of kSumBlock triangles; empty for a one-cut target.
    std::span<const TriangleSums> blockSums() const { return blockSums_; }
    // Balls (centre, radius) around each run of kBoundBlock vertices and of kSumBlock triangles: a cut
    // settles a run that lies clear of its plane at once. Empty for a one-cut target.
    static constexpr std::size_t kBoundBlock = 16;
    std::span<const glm::vec4> vertexBounds() const { return vertexBounds_; }
    std::span<const glm::vec4> triangleBounds() const { return triangleBounds_; }
    // Where each component lies when every one's vertices and triangles are runs of their own (a mesh
    // built part by part): a cut copies a part the plane misses as a block. Empty otherwise.
    struct ComponentSpan {
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexEnd = 0;
        std::uint32_t firstTriangle = 0;
        std::uint32_t triangleEnd = 0;
    };
    std::span<const ComponentSpan> componentSpans() const { return componentSpans_; }
    // Per triangle corner slot 3t + k: the mesh edge from that corner to the next, numbered (the two
    // triangles on an edge share its number); per mesh edge, the edge between their welded corners
    // (empty when nothing is welded: the mesh edges are those). Empty for a one-cut target.
    std::span<const std::uint32_t> edges() const { return edges_; }
    std::span<const std::uint32_t> weldedEdges() const { return weldedEdges_; }
    std::uint32_t edgeCount() const { return edgeCount_; }
    std::uint32_t weldedEdgeCount() const { return weldedEdgeCount_; }
    // The sums per component, when the spans are there and the target is for many cuts; else empty.
    std::span<const TriangleSums> componentSums() const { return componentSums_; }

  private:
    SliceTarget(const MeshData& mesh, std::shared_ptr<const MeshData> owner, Welding welding, Use use);
    void validate();
    void uncap();
    void findBounds();
    void findUnused();
    void findComponentSpans();
    void findEdges();

    std::shared_ptr<const MeshData> owner_;  // the mesh, or its copy without shared faces
    const MeshData* mesh_ = nullptr;
    float scale_ = 1.0f;
    std::string error_;
    std::vector<std::uint32_t> canonical_;
    std::vector<std::uint8_t> unused_;
    mesh::Components components_;
    std::vector<std::uint32_t> enclosing_;
    std::vector<std::uint32_t> extremes_;
    TriangleSums sums_;
    std::vector<TriangleSums> blockSums_;
    std::vector<glm::vec4> vertexBounds_;
    std::vector<glm::vec4> triangleBounds_;
    std::vector<ComponentSpan> componentSpans_;
    std::vector<TriangleSums> componentSums_;
    std::vector<std::uint32_t> edges_;
    std::vector<std::uint32_t> weldedEdges_;
    std::uint32_t edgeCount_ = 0;
    std::uint32_t weldedEdgeCount_ = 0;
    bool hasSums_ = false;
};

}  // namespace rb
