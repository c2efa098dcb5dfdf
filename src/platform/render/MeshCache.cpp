/*
 * Checks and packs meshes for the GPU and keeps the result per mesh address for as long as the
 * mesh lives. `get` prepares a mesh on first sight and, for a piece, reserves its range in the
 * pool. An entry that is replaced, expired or cleared goes through `orphan`, which frees its pool
 * range and queues its GL names in `orphaned_`. `collectExpired` and `clear` hand that queue to
 * the caller, so no GL call is made here.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cassert>

namespace rb {
namespace {
// Rounds to nearest: 0.5 becomes 128 and 1.0 becomes 255. The input must lie in 0 to 1, which the
// clamp in `pack` ensures.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

// All checks come before anything is packed, so the loops below can index without bounds tests.
// The first fault found returns a mesh with only `error` set, which counts as empty.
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
    if (mesh.capVertices > vertexCount) {
        out.error = std::to_string(mesh.capVertices) + " cut-face vertices for " +
                    std::to_string(vertexCount) + " positions";
        return out;
    }
    // Colours cover the vertices before the cut faces, which share one colour.
    const std::size_t coloured = mesh.colouredVertices();
    // With 100 positions of which 20 are cut-face vertices, 80 colours or none are accepted.
    if (!mesh.colors.empty() && mesh.colors.size() != coloured) {
        out.error =
            std::to_string(mesh.colors.size()) + " colours for " + std::to_string(coloured) + " positions";
        return out;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= vertexCount) {
            out.error = "index " + std::to_string(mesh.indices[i]) + " at " + std::to_string(i) +
                        " is out of range for " + std::to_string(vertexCount) + " positions";
            return out;
        }
    }

    out.vertices.resize(vertexCount);
    auto pack = [&](std::size_t i, glm::vec4 vertexColor) {
        const glm::vec4 color = glm::clamp(vertexColor * mesh.materialColor, 0.0f, 1.0f);
        MeshVertex& v = out.vertices[i];
        v.position = mesh.positions[i];
        for (int c = 0; c < 4; ++c) v.color[c] = toByte(color[c]);
    };
    for (std::size_t i = 0; i < coloured; ++i)
        pack(i, mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i]);
    // The cut-face colour is multiplied by the material colour too, as `pack` does for any vertex.
    for (std::size_t i = coloured; i < vertexCount; ++i) pack(i, mesh.capColor);
    out.indices.assign(mesh.indices.begin(), mesh.indices.end());
    out.triangles = mesh.indices.size() / 3;
    if (vertexCount > 0) {
        glm::vec3 low = mesh.positions[0], high = mesh.positions[0];
        for (const glm::vec3& p : mesh.positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // The centre is the middle of the bounding box and the radius the distance to the farthest
        // vertex. The sphere encloses every vertex but need not be the smallest: (0,0,0), (2,0,0),
        // (0,2,0) give centre (1,1,0) and radius 1.41.
        out.boundsCenter = (low + high) * 0.5f;
        for (const glm::vec3& p : mesh.positions) {
            out.boundsRadius = std::max(out.boundsRadius, glm::length(p - out.boundsCenter));
        }
    }
    return out;
}

// The returned reference survives later insertions, as the map's nodes do not move, but not the
// erasure of its entry by `collectExpired` or `clear`.
MeshCache::Entry& MeshCache::get(const std::shared_ptr<const MeshData>& mesh, MeshRole role) {
    assert(mesh && "MeshCache::get needs a mesh");
    auto [it, inserted] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    // Compares ownership, not addresses: neither side ordering before the other means both share
    // one control block. The weak reference keeps the old block allocated, so a new mesh cannot be
    // mistaken for the old one.
    const bool sameOwner = !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner);
    if (inserted || entry.owner.expired() || !sameOwner) {
        // Must come before the reset below, which would otherwise lose the old pool range and GL
        // names.
        orphan(entry);
        entry = Entry{};
        entry.owner = mesh;
        entry.prepared = PreparedMesh::from(*mesh);
        const std::size_t vertices = entry.prepared.vertices.size();
        if (role == MeshRole::Piece && vertices <= kMaxPieceVertices && !entry.prepared.empty()) {
            entry.piece = pieces_.allocate(vertices, entry.prepared.indices.size());
        }
        // Records what the mesh became, not what was asked for: an oversized, empty or malformed
        // piece, or one without a pool range, is a model.
        entry.role = entry.piece.valid() ? MeshRole::Piece : MeshRole::Model;
    }
    return entry;
}

std::vector<IndexMove> MeshCache::compactPieceIndices() {
    std::vector<PieceRange*> live;
    // Passes pointers to the entries' own ranges, not copies, in the map's unspecified order.
    for (auto& [key, entry] : entries_) {
        if (entry.piece.valid()) live.push_back(&entry.piece);
    }
    return pieces_.compactIndices(live);
}

// Leaves the entry itself as it is, so callers must overwrite or erase it right after; a second
// call would free the same range twice.
void MeshCache::orphan(const Entry& entry) {
    if (entry.piece.valid()) pieces_.free(entry.piece);
    if (entry.gpu.vertexBuffer != 0 || entry.gpu.indexBuffer != 0 || entry.gpu.vertexArray != 0) {
        orphaned_.push_back(entry.gpu);
    }
}

std::vector<GpuMesh> MeshCache::collectExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            orphan(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<GpuMesh> out;
    // The swap empties the queue, so each set of GL names is handed out once.
    out.swap(orphaned_);
    return out;
}

std::vector<GpuMesh> MeshCache::clear() {
    for (auto& [key, entry] : entries_) orphan(entry);
    entries_.clear();
    std::vector<GpuMesh> out;
    out.swap(orphaned_);
    return out;
}

}  // namespace rb
