#include "platform/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

// Rounding by hand: std::lround is a library call and this runs for every streamed vertex.
std::int8_t snorm8(float v) {
    const float c = std::clamp(v, -1.0f, 1.0f) * 127.0f;
    return static_cast<std::int8_t>(c >= 0.0f ? c + 0.5f : c - 0.5f);
}
std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Inverse transpose of the upper 3x3, so normals stay perpendicular under non-uniform scale.
glm::mat3 normalMatrixOf(const glm::mat4& model) {
    const glm::mat3 m(model);
    const float det = glm::determinant(m);
    if (std::fabs(det) < 1e-12f) return m;
    return glm::transpose(glm::inverse(m));
}

bool mirrors(const glm::mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0.0f;
}

}  // namespace

PackedVertex packVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color) {
    PackedVertex v;
    v.position = position;
    const float length = glm::length(normal);
    const glm::vec3 n = length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    v.normal[0] = snorm8(n.x);
    v.normal[1] = snorm8(n.y);
    v.normal[2] = snorm8(n.z);
    for (int i = 0; i < 4; ++i) v.color[i] = unorm8(color[i]);
    return v;
}

std::size_t MeshBatch::triangleCount() const {
    std::size_t triangles = streamed.size() / 3;
    for (const InstancedGroup& g : groups) triangles += g.entry->prepared.vertexCount() / 3 * g.instanceCount;
    return triangles;
}

void MeshBatcher::build(const std::vector<MeshInstance>& meshes, MeshCache& cache, MeshBatch& out) {
    out.streamed.clear();
    out.instances.clear();
    out.groups.clear();
    out.errors.clear();
    useIndex_.clear();
    for (Use& use : uses_) use.instances.clear();
    std::size_t useCount = 0;

    // Which instances use which prepared mesh. Mirrored instances never join an instanced call: their
    // winding must be flipped, which the stream below does.
    std::vector<std::size_t> streamedOnly;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& instance = meshes[i];
        if (!instance.mesh) continue;
        MeshCache::Entry& entry = cache.get(instance.mesh);
        if (!entry.prepared.error.empty()) {
            if (!entry.errorReported) out.errors.push_back(entry.prepared.error);
            entry.errorReported = true;
            continue;
        }
        if (entry.prepared.vertexCount() == 0) continue;
        if (mirrors(instance.localToWorld)) {
            streamedOnly.push_back(i);
            continue;
        }
        auto [it, inserted] = useIndex_.try_emplace(&entry, useCount);
        if (inserted) {
            if (useCount == uses_.size()) uses_.emplace_back();
            uses_[useCount].entry = &entry;
            ++useCount;
        }
        uses_[it->second].instances.push_back(i);
    }

    // The calls that save the most vertex work become instanced.
    std::vector<Use*> candidates;
    for (std::size_t u = 0; u < useCount; ++u) {
        if (uses_[u].instances.size() >= kMinInstances) candidates.push_back(&uses_[u]);
    }
    auto work = [](const Use* use) { return use->entry->prepared.vertexCount() * use->instances.size(); };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Use* a, const Use* b) { return work(a) > work(b); });
    if (candidates.size() > kMaxGroups) candidates.resize(kMaxGroups);

    for (Use* use : candidates) {
        InstancedGroup group;
        group.entry = use->entry;
        group.firstInstance = out.instances.size();
        group.instanceCount = use->instances.size();
        for (std::size_t i : use->instances) {
            InstanceAttributes attributes;
            attributes.model = meshes[i].localToWorld;
            attributes.tint = meshes[i].tint;
            const glm::mat3 n = normalMatrixOf(meshes[i].localToWorld);
            for (int c = 0; c < 3; ++c) attributes.normalMatrix[c] = n[c];
            out.instances.push_back(attributes);
        }
        out.groups.push_back(group);
        use->instances.clear();  // what is left in the uses below is streamed
    }
    for (std::size_t u = 0; u < useCount; ++u) {
        streamedOnly.insert(streamedOnly.end(), uses_[u].instances.begin(), uses_[u].instances.end());
    }
    std::sort(streamedOnly.begin(), streamedOnly.end());
    std::size_t streamedVertices = 0;
    for (std::size_t i : streamedOnly) streamedVertices += cache.get(meshes[i].mesh).prepared.vertexCount();
    out.streamed.reserve(streamedVertices);

    for (std::size_t i : streamedOnly) {
        const MeshInstance& instance = meshes[i];
        const PreparedMesh& prepared = cache.get(instance.mesh).prepared;
        const glm::mat4& model = instance.localToWorld;
        const glm::mat3 normalMatrix = normalMatrixOf(model);
        const bool flip = mirrors(model);
        const bool untinted = instance.tint == glm::vec4(1.0f);
        const std::size_t count = prepared.vertexCount();
        for (std::size_t t = 0; t < count; t += 3) {
            const std::size_t order[3] = {t, flip ? t + 2 : t + 1, flip ? t + 1 : t + 2};
            // Flat faces carry one normal on all three corners: transform it once.
            const bool flat = prepared.normals[t] == prepared.normals[t + 1] &&
                              prepared.normals[t] == prepared.normals[t + 2];
            PackedVertex corner;
            for (std::size_t n = 0; n < 3; ++n) {
                const std::size_t k = order[n];
                const glm::vec3 position = glm::vec3(model * glm::vec4(prepared.positions[k], 1.0f));
                if (n == 0 || !flat) {
                    corner = packVertex(position, normalMatrix * prepared.normals[k], glm::vec4(0.0f));
                } else {
                    corner.position = position;
                }
                if (untinted) {
                    std::copy_n(prepared.packedColors[k].data(), 4, corner.color);
                } else {
                    const glm::vec4 color = prepared.colors[k] * instance.tint;
                    for (int c = 0; c < 4; ++c) corner.color[c] = unorm8(color[c]);
                }
                out.streamed.push_back(corner);
            }
        }
    }
}

}  // namespace rb
