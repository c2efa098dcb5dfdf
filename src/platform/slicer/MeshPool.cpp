#include "platform/slicer/MeshPool.h"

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

std::size_t MeshPool::spares() const {
    const std::lock_guard lock(spares_->mutex);
    return spares_->meshes.size();
}

std::size_t MeshPool::spareBytes() const {
    const std::lock_guard lock(spares_->mutex);
    return spares_->bytes;
}

}  // namespace rb
