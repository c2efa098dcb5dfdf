#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace rb {

// Open-addressing map from an undirected vertex pair to the id of the cut vertex on that edge, so that the
// two triangles sharing an edge share its cut vertex. Sized once per cut for the edges it will see.
class EdgeCutMap {
  public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    void reset(std::size_t expectedEdges) {
        std::size_t capacity = 16;
        while (capacity < expectedEdges * 2) capacity *= 2;
        keys_.assign(capacity, kEmptyKey);
        values_.resize(capacity);
        mask_ = capacity - 1;
    }

    // The id stored for edge (a, b), or `fresh` newly stored if there was none; `inserted` tells which.
    std::uint32_t findOrInsert(std::uint32_t a, std::uint32_t b, std::uint32_t fresh, bool& inserted) {
        const std::uint64_t key = a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
        std::size_t slot = hash(key) & mask_;
        while (true) {
            if (keys_[slot] == key) {
                inserted = false;
                return values_[slot];
            }
            if (keys_[slot] == kEmptyKey) {
                keys_[slot] = key;
                values_[slot] = fresh;
                inserted = true;
                return fresh;
            }
            slot = (slot + 1) & mask_;
        }
    }

  private:
    // An edge from a vertex to itself never occurs, so this key is free.
    static constexpr std::uint64_t kEmptyKey = std::numeric_limits<std::uint64_t>::max();
    static std::size_t hash(std::uint64_t key) {
        key ^= key >> 31;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(key >> 29);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0;
};

}  // namespace rb
