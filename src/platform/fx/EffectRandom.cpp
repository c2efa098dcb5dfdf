#include "platform/fx/EffectRandom.h"

#include "platform/random/Random.h"

namespace rb {

EffectRandom::EffectRandom() = default;
EffectRandom::~EffectRandom() = default;

Random& EffectRandom::generator(const Random& game) {
    // Another stream than the game's own for the same seed (the constant is the golden ratio's bits).
    if (!random_) random_ = std::make_unique<Random>(game.seed() ^ 0x9E3779B97F4A7C15ull);
    return *random_;
}

}  // namespace rb
