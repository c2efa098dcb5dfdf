#pragma once

#include "enemies/Enemy.h"

namespace rb {

class TypeRegistry;

// The bazooka soldier: at the rider's range contact it raises its weapon and, 0.25 s later, fires a salvo
// of `_bulletsCount` rockets `_bulletSpawnDelay` apart; each rocket raises Enemy.onShoot. Death ends the
// salvo at once.
class EnemyBazooka : public Enemy {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void DealDamage(const Transform& swordTransform) override;
    void OnPlayerEnterRangeZone() override;

  private:
    static constexpr float kDelayBeforeFirstRocket = 0.25f;

    Routine AttackProcess();

    Ref<GameObject> _bullet;
    int _bulletsCount = 3;
    float _bulletSpawnDelay = 0.5f;
    Ref<Transform> _bulletSpawnPoint;
};

}  // namespace rb
