#include "platform/render/MeshBatcher.h"

namespace rb {

std::size_t MeshBatch::triangleCount() const {
    std::size_t triangles = 0;
    for (const InstancedGroup& g : groups) triangles += g.entry->prepared.triangleCount() * g.instanceCount;
    return triangles;
}

void MeshBatcher::build(const std::vector<MeshInstance>& meshes, MeshCache& cache, MeshBatch& out) {
    out.instances.clear();
    out.groups.clear();
    out.errors.clear();
    useIndex_.clear();
    std::size_t useCount = 0;

    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& instance = meshes[i];
        if (!instance.mesh) continue;
        MeshCache::Entry& entry = cache.get(instance.mesh);
        if (!entry.prepared.error.empty()) {
            if (!entry.errorReported) out.errors.push_back(entry.prepared.error);
            entry.errorReported = true;
            continue;
        }
        if (entry.prepared.empty()) continue;
        const bool mirrored = glm::determinant(glm::mat3(instance.localToWorld)) < 0.0f;
        auto [it, inserted] = useIndex_.try_emplace(Key{&entry, mirrored}, useCount);
        if (inserted) {
            if (useCount == uses_.size()) uses_.emplace_back();
            uses_[useCount] = Use{&entry, mirrored, std::move(uses_[useCount].instances)};
            uses_[useCount].instances.clear();
            ++useCount;
        }
        uses_[it->second].instances.push_back(i);
    }

    out.instances.reserve(meshes.size());
    for (std::size_t u = 0; u < useCount; ++u) {
        const Use& use = uses_[u];
        out.groups.push_back(
            InstancedGroup{use.entry, use.mirrored, out.instances.size(), use.instances.size()});
        for (std::size_t i : use.instances) out.instances.push_back({meshes[i].localToWorld, meshes[i].tint});
    }
}

}  // namespace rb
