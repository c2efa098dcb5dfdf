#pragma once

#include <cstdint>
#include <vector>

namespace rb {

// Disjoint sets over dense ids with path halving; a set's root is its lowest id.
class UnionFind {
  public:
    void reset(std::size_t count) {
        parent_.resize(count);
        for (std::size_t i = 0; i < count; ++i) parent_[i] = static_cast<std::uint32_t>(i);
    }
    std::size_t size() const { return parent_.size(); }

    std::uint32_t find(std::uint32_t x) {
        while (parent_[x] != x) {
            const std::uint32_t up = parent_[parent_[x]];
            parent_[x] = up;
            x = up;
        }
        return x;
    }
    void unite(std::uint32_t a, std::uint32_t b) {
        a = find(a);
        b = find(b);
        if (a < b) {
            parent_[b] = a;
        } else if (b < a) {
            parent_[a] = b;
        }
    }

  private:
    std::vector<std::uint32_t> parent_;
};

}  // namespace rb
