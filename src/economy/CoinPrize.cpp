/*
 * Draws 1 to 4 and multiplies by 25: 3 gives 75.
 */
#include "economy/CoinPrize.h"

#include "platform/random/Random.h"

namespace rb {

int coinPrize(Random& random) {
    return random.range(1, 5) * 25;
}

}  // namespace rb
