/*
 * Sorts a frame's mesh instances into draw lists. Instances that are missing, broken, empty or out
 * of view drop out first; pieces then go to their own lists, and the rest are grouped by cache
 * entry and handedness. Groups, and the instances within them, are ordered nearest first and
 * written to one shared instance array, with the pieces after them. The working buffers are kept
 * between builds, so one batcher cannot run two builds at once.
 */
#include "platform/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace rb {

std::size_t MeshBatch::triangleCount() const {
    std::size_t triangles = 0;
    for (const InstancedGroup& g : groups) triangles += g.entry->prepared.triangleCount() * g.instanceCount;
    for (const auto* list : {&pieces, &pieceExtras}) {
        for (const PieceInstance& p : *list) triangles += p.entry->prepared.triangleCount();
    }
    return triangles;
}

namespace {

bool outsideView(const ViewFrustum& view, const PreparedMesh& mesh, const glm::mat4& localToWorld) {
    const glm::vec3 center = glm::vec3(localToWorld * glm::vec4(mesh.boundsCenter, 1.0f));
    // The longest axis scales the bounding radius: scales of 1, 3 and 2 give 3. Comparing squared
    // lengths leaves a single square root.
    const float scale =
        std::sqrt(std::max({glm::dot(glm::vec3(localToWorld[0]), glm::vec3(localToWorld[0])),
                            glm::dot(glm::vec3(localToWorld[1]), glm::vec3(localToWorld[1])),
                            glm::dot(glm::vec3(localToWorld[2]), glm::vec3(localToWorld[2]))}));
    return view.excludes(center, mesh.boundsRadius * scale);
}

}  // namespace

void MeshBatcher::build(const std::vector<MeshInstance>& meshes, MeshCache& cache, glm::vec3 eye,
                        MeshBatch& out, const ViewFrustum* view) {
    out.instances.clear();
    out.groups.clear();
    out.errors.clear();
    out.pieces.clear();
    out.pieceExtras.clear();
    out.culled = 0;
    useIndex_.clear();
    // Only the first useCount slots of uses_ belong to this build; later ones are left over, kept
    // so their instance lists can be reused.
    std::size_t useCount = 0;
    // The new number makes the drawn mark of earlier builds stale without a pass over the cache.
    ++frame_;

    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& instance = meshes[i];
        if (!instance.mesh) continue;
        MeshCache::Entry& entry = cache.get(instance.mesh, instance.role);
        if (!entry.prepared.error.empty()) {
            // The mark lives in the cache entry, so a broken mesh is reported once but skipped in
            // every build.
            if (!entry.errorReported) out.errors.push_back(entry.prepared.error);
            entry.errorReported = true;
            continue;
        }
        if (entry.prepared.empty()) continue;
        if (view != nullptr && outsideView(*view, entry.prepared, instance.localToWorld)) {
            ++out.culled;
            continue;
        }
        // A negative determinant reverses the triangles' winding, so mirrored instances cannot
        // share a group with the others.
        const bool mirrored = glm::determinant(glm::mat3(instance.localToWorld)) < 0.0f;
        if (entry.role == MeshRole::Piece) {
            // The slot table holds affine matrices; any other goes with the further placements, which
            // carry a whole matrix.
            const glm::mat4& m = instance.localToWorld;
            const bool affine = m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f;
            // The first affine placement of a piece in this build goes to `pieces`, and repeats go
            // to `pieceExtras`. A non-affine one does not set the mark, so a later affine one can
            // still be first.
            const bool first = entry.drawnInFrame != frame_ && affine;
            if (first) entry.drawnInFrame = frame_;
            (first ? out.pieces : out.pieceExtras).push_back({&entry, i, mirrored});
            continue;
        }
        // A new key gets the next free slot number; a known key keeps its own.
        auto [it, inserted] = useIndex_.try_emplace(Key{&entry, mirrored}, useCount);
        // Squared distance to the instance's origin is enough, as it is only compared.
        const glm::vec3 offset = glm::vec3(instance.localToWorld[3]) - eye;
        const float distance = glm::dot(offset, offset);
        if (inserted) {
            if (useCount == uses_.size()) uses_.emplace_back();
            Use& use = uses_[useCount];
            use.entry = &entry;
            use.mirrored = mirrored;
            use.nearest = distance;
            use.instances.clear();
            ++useCount;
        }
        Use& use = uses_[it->second];
        use.nearest = std::min(use.nearest, distance);
        use.instances.emplace_back(distance, i);
    }

    order_.resize(useCount);
    for (std::size_t u = 0; u < useCount; ++u) order_[u] = u;
    // Sorting slot numbers avoids moving the instance lists; ties keep the order of first
    // appearance.
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return uses_[a].nearest < uses_[b].nearest; });
    out.instances.reserve(meshes.size());
    for (std::size_t u : order_) {
        Use& use = uses_[u];
        std::stable_sort(use.instances.begin(), use.instances.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // The group's start is the array's size before its instances are added: groups of 3 and 2
        // start at 0 and 3, and the first piece gets 5.
        out.groups.push_back(
            InstancedGroup{use.entry, use.mirrored, out.instances.size(), use.instances.size()});
        for (const auto& [distance, i] : use.instances) {
            out.instances.push_back({meshes[i].localToWorld, meshes[i].tint});
        }
    }
    // Pieces come after the models; their `instance` turns from the frame's index into the batch's.
    for (auto* list : {&out.pieces, &out.pieceExtras}) {
        for (PieceInstance& p : *list) {
            const std::size_t i = p.instance;
            p.instance = out.instances.size();
            out.instances.push_back({meshes[i].localToWorld, meshes[i].tint});
        }
    }
}

}  // namespace rb
