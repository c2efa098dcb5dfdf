#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace rb {

// Owning table of records addressed by generation-checked handles. Records never move (they are held by
// pointer), so Bullet objects inside them can point back at them.
template <class T>
class SlotMap {
  public:
    PhysicsHandle insert(std::unique_ptr<T> value) {
        assert(value && "SlotMap::insert needs a record");
        std::uint32_t slot = 0;
        if (free_.empty()) {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        entries_[slot].value = std::move(value);
        ++count_;
        return PhysicsHandle{slot, entries_[slot].generation};
    }

    T* find(PhysicsHandle h) const {
        if (h.slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[h.slot];
        return e.generation == h.generation ? e.value.get() : nullptr;
    }

    // The record behind a handle the caller knows to be live.
    T& at(PhysicsHandle h) const {
        T* value = find(h);
        assert(value && "stale or foreign physics handle");
        return *value;
    }

    // Hands the record back to the caller, who tears it down; the handle goes stale at once.
    std::unique_ptr<T> erase(PhysicsHandle h) {
        [[maybe_unused]] T* live = find(h);
        assert(live && "removing a stale or foreign physics handle");
        Entry& e = entries_[h.slot];
        std::unique_ptr<T> out = std::move(e.value);
        ++e.generation;
        free_.push_back(h.slot);
        --count_;
        return out;
    }

    template <class F>
    void forEach(F&& f) const {
        for (const Entry& e : entries_) {
            if (e.value) f(*e.value);
        }
    }

    std::size_t size() const { return count_; }

  private:
    struct Entry {
        std::unique_ptr<T> value;
        std::uint32_t generation = 0;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};

}  // namespace rb
