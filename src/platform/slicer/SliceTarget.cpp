#include "platform/slicer/SliceTarget.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/mesh/MeshWeld.h"

namespace rb {

SliceTarget::SliceTarget(std::shared_ptr<const MeshData> mesh, Welding welding, Use use)
    : SliceTarget(*mesh, mesh, welding, use) {}

SliceTarget SliceTarget::borrow(const MeshData& mesh, Welding welding, Use use) {
    return SliceTarget(mesh, nullptr, welding, use);
}

SliceTarget::SliceTarget(const MeshData& mesh, std::shared_ptr<const MeshData> owner, Welding welding,
                         Use use)
    : owner_(std::move(owner)), mesh_(&mesh) {
    validate();
    if (!error_.empty()) return;
    if (welding == Welding::ByPosition) {
        mesh::WeldMap weld = mesh::weldByPosition(mesh_->positions);
        if (!weld.isIdentity()) canonical_ = std::move(weld.canonical);
    }
    components_ = mesh::findComponents(*mesh_, canonical_);
    if (use == Use::ManyCuts) {
        sums_ = sumTriangles(*mesh_);
        hasSums_ = true;
    }
}

void SliceTarget::validate() {
    const MeshData& m = *mesh_;
    const std::size_t count = m.positions.size();
    // Cut vertices are numbered after the mesh's own, twice over (one per side), in 32 bits.
    if (count >= (std::size_t{1} << 30)) {
        error_ = "mesh has " + std::to_string(count) + " vertices; the slicer takes fewer than 2^30";
        return;
    }
    if (m.indices.size() % 3 != 0) {
        error_ = "mesh has " + std::to_string(m.indices.size()) + " indices, not a multiple of 3";
        return;
    }
    auto checkSize = [&](std::size_t size, const char* what) {
        if (error_.empty() && size != 0 && size != count) {
            error_ = std::string("mesh has ") + std::to_string(size) + " " + what + " for " +
                     std::to_string(count) + " positions";
        }
    };
    checkSize(m.normals.size(), "normals");
    checkSize(m.colors.size(), "colours");
    checkSize(m.uvs.size(), "UVs");
    if (!error_.empty()) return;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = m.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error_ = "mesh position " + std::to_string(i) + " is not finite";
            return;
        }
    }
    std::vector<std::uint8_t> unused(count, 1);
    std::size_t used = 0;
    for (std::size_t k = 0; k < m.indices.size(); ++k) {
        const std::uint32_t index = m.indices[k];
        if (index >= count) {
            error_ = "mesh index " + std::to_string(k) + " is " + std::to_string(index) + ", past the " +
                     std::to_string(count) + " vertices";
            return;
        }
        used += unused[index];
        unused[index] = 0;
    }
    if (used != count) unused_ = std::move(unused);
}

}  // namespace rb
