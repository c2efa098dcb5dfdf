#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshCache.h"
#include "platform/render/RenderFrame.h"

namespace rb {

// One corner as the GPU reads it: position, normal as signed bytes, colour as bytes (20 bytes).
struct PackedVertex {
    glm::vec3 position{0.0f};
    std::int8_t normal[4] = {0, 0, 0, 0};
    std::uint8_t color[4] = {0, 0, 0, 0};
};
static_assert(sizeof(PackedVertex) == 20, "vertex layout is shared with the shaders");

// Per-instance data of an instanced draw: the model matrix, the tint and the normal matrix's columns.
struct InstanceAttributes {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    glm::vec3 normalMatrix[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};

struct InstancedGroup {
    MeshCache::Entry* entry = nullptr;
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
};

// The opaque meshes of a frame sorted into draw calls: every mesh drawn at least twice becomes one
// instanced call (up to kMaxGroups of them, the biggest savings first); everything else, sliced pieces
// included, is transformed here into one world-space vertex stream drawn in a single call.
struct MeshBatch {
    std::vector<PackedVertex> streamed;
    std::vector<InstanceAttributes> instances;
    std::vector<InstancedGroup> groups;
    std::vector<std::string> errors;  // malformed meshes seen for the first time

    std::size_t triangleCount() const;
};

PackedVertex packVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color);

class MeshBatcher {
  public:
    static constexpr std::size_t kMinInstances = 2;
    static constexpr std::size_t kMaxGroups = 32;

    // Rebuilds `out` (its storage is reused from frame to frame).
    void build(const std::vector<MeshInstance>& meshes, MeshCache& cache, MeshBatch& out);

  private:
    struct Use {
        MeshCache::Entry* entry = nullptr;
        std::vector<std::size_t> instances;
    };
    std::unordered_map<MeshCache::Entry*, std::size_t> useIndex_;
    std::vector<Use> uses_;
};

}  // namespace rb
