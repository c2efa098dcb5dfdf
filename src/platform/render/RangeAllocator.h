#pragma once

#include <cstddef>
#include <map>
#include <optional>

namespace rb {

// Hands out ranges of [0, capacity) of some buffer: first fit, freed ranges merged with their free
// neighbours so that they can be handed out again whole. The caller grows the capacity when nothing fits;
// growing keeps every range where it is (the buffer's content is copied over, not moved).
class RangeAllocator {
  public:
    explicit RangeAllocator(std::size_t capacity = 0);

    // The offset of a free range of `size` (> 0) elements, or nothing when no free range is big enough.
    std::optional<std::size_t> allocate(std::size_t size);
    // Hands back a range handed out by allocate().
    void free(std::size_t offset, std::size_t size);
    // Extends the capacity (never shrinks it); the new space is free.
    void grow(std::size_t capacity);
    // Everything free again, with the given capacity.
    void reset(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    std::size_t used() const { return used_; }
    // One past the highest element handed out (0 when nothing is).
    std::size_t end() const;
    // Free ranges below end(), holes left by ranges handed back: how many, and their total size.
    std::size_t holes() const;
    std::size_t holeSize() const;

  private:
    std::map<std::size_t, std::size_t> free_;  // offset -> size, never touching each other
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace rb
