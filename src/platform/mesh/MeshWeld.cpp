/*
 * Maps each vertex to the first one at the same position, using a hash table with open addressing
 * that stores vertex indices only. The hash picks where to start looking; the comparison of
 * positions alone decides what is welded.
 */
#include "platform/mesh/MeshWeld.h"

#include <limits>

#include "compat/StdCompat.h"

namespace rb::mesh {

namespace {

std::uint32_t positionHash(const glm::vec3& p) {
    // Adding +0 turns -0 into +0, so the two zeros hash alike (they compare equal).
    const std::uint32_t x = std::bit_cast<std::uint32_t>(p.x + 0.0f);
    const std::uint32_t y = std::bit_cast<std::uint32_t>(p.y + 0.0f);
    const std::uint32_t z = std::bit_cast<std::uint32_t>(p.z + 0.0f);
    std::uint64_t h = x * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ (y * 0xC2B2AE3D27D4EB4Full);
    h ^= (h >> 31) ^ (z * 0x165667B19E3779F9ull);
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

WeldMap weldByPosition(std::span<const glm::vec3> positions) {
    constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
    WeldMap map;
    map.canonical.resize(positions.size());
    std::size_t capacity = 16;
    while (capacity < positions.size() * 2) capacity *= 2;
    // The capacity is a power of two, so the mask can replace a modulo, and at least twice the
    // vertex count, so every probe reaches an empty slot: 24 vertices give 64 slots.
    std::vector<std::uint32_t> slots(capacity, kEmpty);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        std::size_t slot = positionHash(p) & mask;
        while (true) {
            const std::uint32_t held = slots[slot];
            if (held == kEmpty) {
                // Vertices come in ascending order, so the one that claims a slot is the lowest
                // index at its position.
                slots[slot] = static_cast<std::uint32_t>(i);
                map.canonical[i] = static_cast<std::uint32_t>(i);
                ++map.uniqueCount;
                break;
            }
            if (positions[held] == p) {
                map.canonical[i] = held;
                break;
            }
            slot = (slot + 1) & mask;
        }
    }
    return map;
}

}  // namespace rb::mesh
