/*
 * A seeded 64-bit Mersenne Twister behind two range draws, which both step the same generator, so
 * the order of calls decides the numbers.
 */
#include "platform/random/Random.h"

#include <chrono>

namespace rb {

Random::Random(std::optional<std::uint64_t> seed) {
    reseed(seed ? *seed
                : static_cast<std::uint64_t>(
                      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(gen_);
}

}  // namespace rb
