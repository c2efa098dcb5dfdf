#include "platform/slicer/MeshPool.h"

#include <cstring>
#include <utility>

namespace rb {

MeshPool::MeshPool(std::size_t maxBytes) : spares_(std::make_shared<Spares>()) {
    spares_->maxBytes = maxBytes;
}

std::size_t MeshPool::bytesOf(const MeshData& mesh) {
    return mesh.positions.capacity() * sizeof(glm::vec3) + mesh.normals.capacity() * sizeof(glm::vec3) +
           mesh.colors.capacity() * sizeof(glm::vec4) + mesh.uvs.capacity() * sizeof(glm::vec2) +
           mesh.indices.capacity() * sizeof(std::uint32_t);
}

void MeshPool::Spares::give(MeshData&& mesh) {
    const std::size_t size = bytesOf(mesh);
    if (size == 0) return;
    const std::lock_guard lock(mutex);
    if (bytes + size > maxBytes) return;  // freed as `mesh` goes out of scope in the caller
    bytes += size;
    meshes.push_back(std::move(mesh));
}

namespace {

// A shared mesh and the spares it goes back to: one allocation holds both and the count. It keeps the
// spares alive, since a piece may outlive the pool that made it.
struct Returning {
    Returning(MeshData&& m, std::shared_ptr<MeshPool::Spares> s) : mesh(std::move(m)), spares(std::move(s)) {}
    Returning(const Returning&) = delete;
    Returning& operator=(const Returning&) = delete;
    ~Returning() { spares->give(std::move(mesh)); }
    MeshData mesh;
    std::shared_ptr<MeshPool::Spares> spares;
};

}  // namespace

std::shared_ptr<const MeshData> MeshPool::share(MeshData&& mesh) {
    auto holder = std::make_shared<Returning>(std::move(mesh), spares_);
    return std::shared_ptr<const MeshData>(holder, &holder->mesh);
}

bool MeshPool::take(MeshData& into) {
    MeshData spare;
    {
        const std::lock_guard lock(spares_->mutex);
        if (spares_->meshes.empty()) return false;
        spares_->bytes -= bytesOf(spares_->meshes.back());
        spare = std::move(spares_->meshes.back());
        spares_->meshes.pop_back();
    }
    into = std::move(spare);
    return true;
}

bool MeshPool::take(MeshData& into, std::size_t vertices) {
    MeshData spare;
    {
        const std::lock_guard lock(spares_->mutex);
        std::vector<MeshData>& meshes = spares_->meshes;
        if (meshes.empty()) return false;
        std::size_t best = 0;
        for (std::size_t i = 1; i < meshes.size(); ++i) {
            const std::size_t room = meshes[i].positions.capacity(),
                              bestRoom = meshes[best].positions.capacity();
            const bool fits = room >= vertices, bestFits = bestRoom >= vertices;
            if ((fits && (!bestFits || room < bestRoom)) || (!fits && !bestFits && room > bestRoom)) best = i;
        }
        spares_->bytes -= bytesOf(meshes[best]);
        spare = std::move(meshes[best]);
        meshes[best] = std::move(meshes.back());
        meshes.pop_back();
    }
    into = std::move(spare);
    return true;
}

namespace {

// Sizes the array, writes every page of it, and leaves it empty with the room kept.
template <typename T>
void fault(MeshArray<T>& array, std::size_t count) {
    array.resize(count);
    if (count > 0) std::memset(static_cast<void*>(array.data()), 0, count * sizeof(T));
    array.clear();
}

}  // namespace

bool MeshPool::reserve(const MeshData& like, std::size_t vertices, std::size_t triangles) {
    MeshData spare;
    const std::size_t bytes = vertices * (sizeof(glm::vec3) + (like.normals.empty() ? 0 : sizeof(glm::vec3)) +
                                          (like.colors.empty() ? 0 : sizeof(glm::vec4)) +
                                          (like.uvs.empty() ? 0 : sizeof(glm::vec2))) +
                              triangles * 3 * sizeof(std::uint32_t);
    {
        const std::lock_guard lock(spares_->mutex);
        if (spares_->bytes + bytes > spares_->maxBytes) return false;
    }
    fault(spare.positions, vertices);
    if (!like.normals.empty()) fault(spare.normals, vertices);
    if (!like.colors.empty()) fault(spare.colors, vertices);
    if (!like.uvs.empty()) fault(spare.uvs, vertices);
    fault(spare.indices, 3 * triangles);
    spares_->give(std::move(spare));
    return true;
}

std::size_t MeshPool::spares() const {
    const std::lock_guard lock(spares_->mutex);
    return spares_->meshes.size();
}

std::size_t MeshPool::spareBytes() const {
    const std::lock_guard lock(spares_->mutex);
    return spares_->bytes;
}

}  // namespace rb
