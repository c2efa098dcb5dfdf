#include "enemies/Bullet.h"

namespace rb {

StaticEvent<Bullet> Bullet::onDead("Bullet.onDead");

}  // namespace rb
