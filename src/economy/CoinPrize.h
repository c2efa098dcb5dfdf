#pragma once

namespace rb {

class Random;

// A coin prize of a box or a chest: 25, 50, 75 or 100, each as likely.
int coinPrize(Random& random);

}  // namespace rb
