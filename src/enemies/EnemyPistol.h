#pragma once

#include "enemies/Enemy.h"

namespace rb {

class Bullet;
class TypeRegistry;

// The gunman: fires one bullet from its spawn point at the rider's range contact.
class EnemyPistol : public Enemy {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void DealDamage(const Transform& swordTransform) override;
    void OnPlayerEnterRangeZone() override;

  private:
    Ref<Bullet> _bullet;
    Ref<Transform> _bulletSpawnPoint;
};

}  // namespace rb
