/*
 * Recycles mesh arrays through one mutex-guarded set of lists, sorted by how many vertices their
 * positions have room for. share() ties a mesh to a holder whose destructor calls give(); both
 * take() overloads pick a list and let takeFrom() pull the spare out, while reserve() feeds
 * freshly written arrays in through give(). The lists, the count and the byte total change
 * together under the lock, and larger work such as page writing is kept outside it.
 */
#include "platform/slicer/MeshPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace rb {

MeshPool::MeshPool(std::size_t maxBytes) : spares_(std::make_shared<Spares>()) {
    spares_->maxBytes = maxBytes;
}

// Counts capacity, not size: a spare's arrays may be empty and still hold all their memory.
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
    ++count;
    // For example, room for 1000 vertices goes to class 10 (512 to 1023) and room for 1024 to
    // class 11. No room gives class 0 and the widest 64-bit capacity class 64, hence 65 lists.
    byRoom[static_cast<std::size_t>(std::bit_width(mesh.positions.capacity()))].push_back(std::move(mesh));
}

// The caller must hold the mutex and pass an index that exists. The last spare fills the gap, so
// removal takes constant time but does not keep the list's order.
MeshData MeshPool::Spares::takeFrom(std::size_t roomClass, std::size_t index) {
    std::vector<MeshData>& spares = byRoom[roomClass];
    MeshData spare = std::move(spares[index]);
    // When the spare taken is itself the last, this is skipped, as it would move an element onto
    // itself.
    if (index + 1 != spares.size()) spares[index] = std::move(spares.back());
    spares.pop_back();
    bytes -= bytesOf(spare);
    --count;
    return spare;
}

namespace {

// A shared mesh and the spares it goes back to: one allocation holds both and the count. It keeps the
// spares alive, since a piece may outlive the pool that made it.
struct Returning {
    Returning(MeshData&& m, std::shared_ptr<MeshPool::Spares> s) : mesh(std::move(m)), spares(std::move(s)) {}
    Returning(const Returning&) = delete;
    Returning& operator=(const Returning&) = delete;
    // Runs before the members are destroyed, so both the mesh and the spares are still there. If
    // give() declines the mesh, its arrays are freed with the member.
    ~Returning() { spares->give(std::move(mesh)); }
    MeshData mesh;
    std::shared_ptr<MeshPool::Spares> spares;
};

}  // namespace

std::shared_ptr<const MeshData> MeshPool::share(MeshData&& mesh) {
    auto holder = std::make_shared<Returning>(std::move(mesh), spares_);
    // Points at the mesh but shares ownership of the whole holder, so the last release runs the
    // holder's destructor.
    return std::shared_ptr<const MeshData>(holder, &holder->mesh);
}

bool MeshPool::take(MeshData& into) {
    MeshData spare;
    {
        const std::lock_guard lock(spares_->mutex);
        std::size_t k = spares_->byRoom.size();
        while (k > 0 && spares_->byRoom[k - 1].empty()) --k;
        if (k == 0) return false;
        spare = spares_->takeFrom(k - 1, spares_->byRoom[k - 1].size() - 1);
    }
    // Assigned after the lock is released, so freeing the old storage of `into` holds up no other
    // thread.
    into = std::move(spare);
    return true;
}

bool MeshPool::take(MeshData& into, std::size_t vertices) {
    MeshData spare;
    {
        const std::lock_guard lock(spares_->mutex);
        Spares& s = *spares_;
        if (s.count == 0) return false;
        // Its own class may hold one with enough room (the last few looked at); every class above does.
        const auto own = static_cast<std::size_t>(std::bit_width(vertices));
        constexpr std::size_t kLook = 8;
        // One past the last class stands for "nothing found yet"; both searches stop once it
        // changes.
        std::size_t from = s.byRoom.size();
        std::size_t index = 0;
        // For 1000 vertices this is class 10, where a spare may have room for only 600, so each
        // one looked at is checked.
        const std::vector<MeshData>& same = s.byRoom[own];
        for (std::size_t n = 0; n < std::min(kLook, same.size()) && from == s.byRoom.size(); ++n) {
            const std::size_t i = same.size() - 1 - n;
            if (same[i].positions.capacity() >= vertices) {
                from = own;
                index = i;
            }
        }
        for (std::size_t k = own + 1; k < s.byRoom.size() && from == s.byRoom.size(); ++k) {
            if (!s.byRoom[k].empty()) {
                from = k;
                index = s.byRoom[k].size() - 1;
            }
        }
        // Every class above is empty here and the count is not zero, so the walk down must meet a
        // spare at this class or below.
        if (from == s.byRoom.size()) {
            // None holds it: the roomiest.
            from = own + 1;
            while (s.byRoom[from - 1].empty()) --from;
            --from;
            index = s.byRoom[from].size() - 1;
        }
        spare = s.takeFrom(from, index);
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
        // Checked before anything is allocated. With positions and normals only, 1000 vertices and
        // 2000 triangles need 24000 + 24000 bytes.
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
    return spares_->count;
}

std::size_t MeshPool::spareBytes() const {
    const std::lock_guard lock(spares_->mutex);
    return spares_->bytes;
}

}  // namespace rb
