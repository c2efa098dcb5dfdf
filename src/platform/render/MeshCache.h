#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace rb {

// A MeshData unrolled for flat-shaded drawing: three corners per triangle, each with its normal (the
// mesh's own, or the face normal from the winding when it has none) and its colour (vertex colour times
// material colour). Empty with an error when the MeshData is malformed.
struct PreparedMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<std::array<std::uint8_t, 4>> packedColors;  // colors as bytes, for untinted instances
    std::string error;

    std::size_t vertexCount() const { return positions.size(); }
    static PreparedMesh from(const MeshData& mesh);
};

// What the renderer derives from each MeshData it has drawn, keyed by the MeshData's address. A weak
// reference tells whether the MeshData still exists: entries of released meshes are dropped (their GPU
// buffer handed back for deletion), and a new MeshData that reuses a released address is prepared afresh.
class MeshCache {
  public:
    struct Entry {
        std::weak_ptr<const MeshData> owner;
        PreparedMesh prepared;
        std::uint32_t gpuBuffer = 0;  // set by the GL backend when it uploads the mesh; 0 = none
        bool errorReported = false;
    };

    // The entry for `mesh` (not null), preparing it when it is new.
    Entry& get(const std::shared_ptr<const MeshData>& mesh);

    // Drops the entries whose MeshData is gone. Returns the GPU buffers of every dropped or replaced
    // entry since the last call; the caller deletes them.
    std::vector<std::uint32_t> collectExpired();
    // Drops everything; returns all GPU buffers.
    std::vector<std::uint32_t> clear();

    std::size_t size() const { return entries_.size(); }

  private:
    std::unordered_map<const MeshData*, Entry> entries_;
    std::vector<std::uint32_t> orphanedBuffers_;
};

}  // namespace rb
