#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshCache.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/ViewFrustum.h"

namespace rb {

// Per-instance data of a draw: the model matrix and the tint.
struct InstanceAttributes {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};
static_assert(sizeof(InstanceAttributes) == 80, "instance layout is shared with the shaders");

// The instances of one prepared mesh, drawn with one instanced call. Mirrored instances (a negative
// determinant) form their own group: their triangles arrive on screen with the opposite winding.
struct InstancedGroup {
    MeshCache::Entry* entry = nullptr;
    bool mirrored = false;
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
};

// One placed piece of the frame; its matrix and tint are the batch's instances[instance].
struct PieceInstance {
    MeshCache::Entry* entry = nullptr;
    std::size_t instance = 0;
    bool mirrored = false;
};

// The opaque meshes of a frame sorted into draw calls: models one per mesh (and handedness), with every
// instance's matrix and tint; pieces listed for the piece pool, which draws them together. Nothing is
// transformed here; the meshes stay on the GPU from frame to frame.
struct MeshBatch {
    std::vector<InstanceAttributes> instances;
    std::vector<InstancedGroup> groups;
    std::vector<PieceInstance> pieces;  // each piece's first instance: drawn with the piece's own slot
    // Further placements of a piece in the frame, and placements whose matrix is not affine: each drawn
    // on its own with its whole matrix.
    std::vector<PieceInstance> pieceExtras;
    std::vector<std::string> errors;  // malformed meshes seen for the first time
    std::size_t culled = 0;           // instances left out: wholly outside the view

    std::size_t triangleCount() const;
};

class MeshBatcher {
  public:
    // Rebuilds `out` (its storage is reused from frame to frame). Groups come nearest first, by the
    // nearest origin of their instances as seen from `eye`, and so do the instances in a group: what is
    // drawn first hides what comes behind it before it is shaded. Given a `view`, instances whose bounding
    // sphere lies wholly outside it are left out.
    void build(const std::vector<MeshInstance>& meshes, MeshCache& cache, glm::vec3 eye, MeshBatch& out,
               const ViewFrustum* view = nullptr);

  private:
    struct Use {
        MeshCache::Entry* entry = nullptr;
        bool mirrored = false;
        float nearest = 0.0f;  // squared distance of the nearest instance's origin
        std::vector<std::pair<float, std::size_t>> instances;  // squared distance, index in the frame
    };
    struct Key {
        MeshCache::Entry* entry;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.entry) ^ static_cast<std::size_t>(k.mirrored);
        }
    };
    std::unordered_map<Key, std::size_t, KeyHash> useIndex_;
    std::vector<Use> uses_;
    std::vector<std::size_t> order_;
    std::uint64_t frame_ = 0;
};

}  // namespace rb
