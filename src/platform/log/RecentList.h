#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace rb {

// A record of what happened (log lines, sounds played, host calls) that keeps the newest entries only, so
// that a session of thousands of levels holds it at a fixed size. It keeps at least `keep` entries and at
// most twice that: when it reaches twice, the oldest half goes in one move, so a push costs O(1) on average
// and the storage, once grown, is reused rather than grown again.
template <class T>
class RecentList {
  public:
    static constexpr std::size_t kDefaultKeep = 512;

    explicit RecentList(std::size_t keep = kDefaultKeep) : keep_(keep < 1 ? 1 : keep) {}

    void push(T item) {
        if (items_.size() >= 2 * keep_) dropOldest(items_.size() - keep_ + 1);
        items_.push_back(std::move(item));
    }

    // The kept entries, oldest first.
    const std::vector<T>& items() const { return items_; }
    // The kept entries pushed since the previous take, oldest first.
    std::vector<T> takeNew() {
        std::vector<T> out(items_.begin() + static_cast<std::ptrdiff_t>(taken_), items_.end());
        taken_ = items_.size();
        return out;
    }
    // How many entries were pushed and are no longer kept.
    std::size_t dropped() const { return dropped_; }
    std::size_t keep() const { return keep_; }

  private:
    void dropOldest(std::size_t n) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(n));
        taken_ = taken_ > n ? taken_ - n : 0;
        dropped_ += n;
    }

    std::size_t keep_;
    std::vector<T> items_;
    std::size_t taken_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace rb
