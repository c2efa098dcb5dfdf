#pragma once

#include <memory>

namespace rb {

class Random;

// The random numbers of what is only seen, apart from the game's generator: an effect that draws from it
// (the sparks of a cut) leaves the game's sequence (level order, boxes, chests) as it would be without the
// effect. Seeded on its first draw from the game's seed, so a seeded run and a replay draw the same sparks.
// The runtime owns one and provides it as a service.
class EffectRandom {
  public:
    EffectRandom();
    ~EffectRandom();

    // The generator, seeded from `game`'s seed the first time it is asked for (reading the seed draws
    // nothing).
    Random& generator(const Random& game);

  private:
    std::unique_ptr<Random> random_;
};

}  // namespace rb
