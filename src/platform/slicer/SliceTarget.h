#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/mesh/MeshComponents.h"
#include "platform/render/MeshData.h"
#include "platform/slicer/TriangleSums.h"

namespace rb {

// A mesh made ready for cutting: checked once, its corners welded by position and its connected parts
// found, so that any number of cuts (on any thread: the target is immutable) skip that work. A slicer
// component builds one for its configured target mesh.
class SliceTarget {
  public:
    enum class Welding {
        ByPosition,  // corners at the same position are one (flat-shaded meshes repeat them per face)
        ByIndex,     // the mesh shares its vertices between triangles; skip the weld
    };

    explicit SliceTarget(std::shared_ptr<const MeshData> mesh, Welding welding = Welding::ByPosition);
    // A target that borrows `mesh`: the caller keeps it alive and unchanged while the target is used.
    static SliceTarget borrow(const MeshData& mesh, Welding welding = Welding::ByPosition);

    const MeshData& mesh() const { return *mesh_; }
    // Empty when the mesh is fine; otherwise what is wrong with it (the cut then rejects it).
    const std::string& error() const { return error_; }
    // Welded corner of each vertex; empty when no two vertices share a position.
    std::span<const std::uint32_t> canonical() const { return canonical_; }
    // Vertices that no triangle uses; empty when every vertex is used.
    std::span<const std::uint8_t> unused() const { return unused_; }
    // Connected parts of the mesh and whether each is closed.
    const mesh::Components& components() const { return components_; }
    // Sums over all triangles, for volumes and centres about any point.
    const TriangleSums& sums() const { return sums_; }

  private:
    SliceTarget(const MeshData& mesh, std::shared_ptr<const MeshData> owner, Welding welding);
    void validate();

    std::shared_ptr<const MeshData> owner_;
    const MeshData* mesh_ = nullptr;
    std::string error_;
    std::vector<std::uint32_t> canonical_;
    std::vector<std::uint8_t> unused_;
    mesh::Components components_;
    TriangleSums sums_;
};

}  // namespace rb
