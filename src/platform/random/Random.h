#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace rb {

// The process's one random generator. Seeded from the clock unless a seed is given (tests and replays).
class Random {
  public:
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);

    void reseed(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    std::uint64_t seed() const { return seed_; }

  private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 gen_;
};

}  // namespace rb
