/*
 * Tracks which parts of a buffer are free in a map sorted by offset, without touching the buffer
 * itself. Allocation cuts from the front of the lowest range that fits; freeing and growing merge
 * neighbours, so no two free ranges touch. The end and hole queries depend on that rule.
 */
#include "platform/render/RangeAllocator.h"

#include <cassert>
#include <iterator>

namespace rb {

RangeAllocator::RangeAllocator(std::size_t capacity) {
    reset(capacity);
}

std::optional<std::size_t> RangeAllocator::allocate(std::size_t size) {
    assert(size > 0 && "RangeAllocator::allocate needs a size");
    for (auto it = free_.begin(); it != free_.end(); ++it) {
        if (it->second < size) continue;
        const std::size_t offset = it->first;
        const std::size_t left = it->second - size;
        // The offset is the map key, so a shortened range has to be entered anew.
        free_.erase(it);
        if (left > 0) free_.emplace(offset + size, left);
        used_ += size;
        return offset;
    }
    return std::nullopt;
}

void RangeAllocator::free(std::size_t offset, std::size_t size) {
    assert(size > 0 && offset + size <= capacity_ && "RangeAllocator::free of a range it never handed out");
    assert(used_ >= size && "RangeAllocator::free of more than is handed out");
    // Must come before the merges below, which enlarge size by space that was already free.
    used_ -= size;
    // The first free range at or after the one handed back. With 0-10 and 30-100 free, returning
    // 10-30 first absorbs the upper range, then extends the lower one to 0-100.
    auto next = free_.lower_bound(offset);
    assert((next == free_.end() || offset + size <= next->first) && "range freed twice");
    if (next != free_.end() && next->first == offset + size) {
        size += next->second;
        next = free_.erase(next);
    }
    if (next != free_.begin()) {
        const auto previous = std::prev(next);
        assert(previous->first + previous->second <= offset && "range freed twice");
        if (previous->first + previous->second == offset) {
            previous->second += size;
            return;
        }
    }
    free_.emplace_hint(next, offset, size);
}

void RangeAllocator::grow(std::size_t capacity) {
    if (capacity <= capacity_) return;
    const std::size_t added = capacity - capacity_;
    if (!free_.empty()) {
        auto last = std::prev(free_.end());
        // A free tail is extended in place; a second entry at the old capacity would touch it.
        if (last->first + last->second == capacity_) {
            last->second += added;
            capacity_ = capacity;
            return;
        }
    }
    free_.emplace(capacity_, added);
    capacity_ = capacity;
}

void RangeAllocator::reset(std::size_t capacity) {
    free_.clear();
    capacity_ = capacity;
    used_ = 0;
    if (capacity > 0) free_.emplace(0, capacity);
}

std::size_t RangeAllocator::end() const {
    if (used_ == 0) return 0;
    if (free_.empty()) return capacity_;
    const auto last = std::prev(free_.end());
    // A free range reaching the capacity starts right after the last used element. With capacity
    // 100 and 20-30 and 60-100 free, the end is 60, leaving one hole of 10.
    return last->first + last->second == capacity_ ? last->first : capacity_;
}

std::size_t RangeAllocator::holes() const {
    const std::size_t top = end();
    std::size_t n = 0;
    for (const auto& [offset, size] : free_) {
        if (offset < top) ++n;
    }
    return n;
}

}  // namespace rb

namespace rb {

std::size_t RangeAllocator::holeSize() const {
    const std::size_t top = end();
    std::size_t n = 0;
    // The free tail starts at end(), so it is not counted.
    for (const auto& [offset, size] : free_) {
        if (offset < top) n += size;
    }
    return n;
}

}  // namespace rb
