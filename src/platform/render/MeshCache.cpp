#include "platform/render/MeshCache.h"

#include <cassert>

namespace rb {
namespace {
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

PreparedMesh PreparedMesh::from(const MeshData& mesh) {
    PreparedMesh out;
    const std::size_t vertexCount = mesh.positions.size();
    if (mesh.indices.size() % 3 != 0) {
        out.error = "index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3";
        return out;
    }
    if (!mesh.normals.empty() && mesh.normals.size() != vertexCount) {
        out.error = std::to_string(mesh.normals.size()) + " normals for " + std::to_string(vertexCount) +
                    " positions";
        return out;
    }
    if (!mesh.colors.empty() && mesh.colors.size() != vertexCount) {
        out.error =
            std::to_string(mesh.colors.size()) + " colours for " + std::to_string(vertexCount) + " positions";
        return out;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= vertexCount) {
            out.error = "index " + std::to_string(mesh.indices[i]) + " at " + std::to_string(i) +
                        " is out of range for " + std::to_string(vertexCount) + " positions";
            return out;
        }
    }

    out.positions.reserve(mesh.indices.size());
    out.normals.reserve(mesh.indices.size());
    out.colors.reserve(mesh.indices.size());
    out.packedColors.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const glm::vec3& a = mesh.positions[corner[0]];
        const glm::vec3& b = mesh.positions[corner[1]];
        const glm::vec3& c = mesh.positions[corner[2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        const float length = glm::length(face);
        face = length > 1e-12f ? face / length : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::uint32_t index : corner) {
            out.positions.push_back(mesh.positions[index]);
            out.normals.push_back(mesh.normals.empty() ? face : mesh.normals[index]);
            const glm::vec4 vertexColor = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[index];
            const glm::vec4 color = glm::clamp(vertexColor * mesh.materialColor, 0.0f, 1.0f);
            out.colors.push_back(color);
            out.packedColors.push_back({toByte(color.x), toByte(color.y), toByte(color.z), toByte(color.w)});
        }
    }
    return out;
}

MeshCache::Entry& MeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
    assert(mesh && "MeshCache::get needs a mesh");
    auto [it, inserted] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    const bool sameOwner = !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner);
    if (inserted || entry.owner.expired() || !sameOwner) {
        if (entry.gpuBuffer != 0) orphanedBuffers_.push_back(entry.gpuBuffer);
        entry = Entry{};
        entry.owner = mesh;
        entry.prepared = PreparedMesh::from(*mesh);
    }
    return entry;
}

std::vector<std::uint32_t> MeshCache::collectExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.gpuBuffer != 0) orphanedBuffers_.push_back(it->second.gpuBuffer);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::uint32_t> out;
    out.swap(orphanedBuffers_);
    return out;
}

std::vector<std::uint32_t> MeshCache::clear() {
    for (auto& [key, entry] : entries_) {
        if (entry.gpuBuffer != 0) orphanedBuffers_.push_back(entry.gpuBuffer);
    }
    entries_.clear();
    std::vector<std::uint32_t> out;
    out.swap(orphanedBuffers_);
    return out;
}

}  // namespace rb
