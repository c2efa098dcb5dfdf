#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mesh/MeshData.h"

namespace rb {

// Storage of spent pieces, handed back for the next cut to write into. A mesh shared through share()
// returns its arrays here when its last owner lets go (on whatever thread that is); take() hands a spare
// back out, whose arrays a cut then only cuts to length where they are long enough. Holds at most
// `maxBytes` of spares; what is handed back beyond that is freed. The pool's state lives as long as
// the last mesh shared through it.
class MeshPool {
  public:
    explicit MeshPool(std::size_t maxBytes = kDefaultBytes);

    // The mesh, shared; its storage comes back here when the last owner releases it.
    std::shared_ptr<const MeshData> share(MeshData&& mesh);
    // Moves the roomiest spare's storage into `into` (whose own storage is freed); false when there is
    // none.
    bool take(MeshData& into);
    // The same, choosing a spare that holds `vertices` vertices with the least room to spare (within
    // twice as much), or the roomiest when none does.
    bool take(MeshData& into, std::size_t vertices);
    // Adds a spare that holds a piece of up to `vertices` vertices and `triangles` triangles with the
    // arrays `like` has, every page of it written once, so that a cut into it takes no page fault (a
    // level load makes them, off the frame). False when it would take the pool past its bytes.
    bool reserve(const MeshData& like, std::size_t vertices, std::size_t triangles);

    std::size_t spares() const;
    std::size_t spareBytes() const;

    static std::size_t bytesOf(const MeshData& mesh);

    // The spares' shared state (what a shared mesh goes back to), by room: class k holds the spares
    // whose positions have room for fewer than 2^k vertices and at least half of that.
    struct Spares {
        mutable std::mutex mutex;
        std::array<std::vector<MeshData>, 65> byRoom;
        std::size_t count = 0;
        std::size_t bytes = 0;
        std::size_t maxBytes = 0;
        void give(MeshData&& mesh);
        MeshData takeFrom(std::size_t roomClass, std::size_t index);
    };

  private:
    static constexpr std::size_t kDefaultBytes = std::size_t{64} << 20;
    std::shared_ptr<Spares> spares_;
};

}  // namespace rb
