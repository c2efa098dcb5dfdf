#include "enemies/Enemy.h"

namespace rb {

StaticEvent<Enemy> Enemy::onDeath("Enemy.onDeath");
StaticEvent<Enemy> Enemy::onShoot("Enemy.onShoot");

}  // namespace rb
