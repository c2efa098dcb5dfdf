#pragma once

#include "enemies/Enemy.h"

namespace rb {

class Shuriken;
class TypeRegistry;

// The shuriken thrower: at the rider's range contact it winds up ("Attack") and throws one shuriken
// `_delayBeforeSpawnShuriken` seconds later. Its death does not call off a pending throw.
class EnemyShuriken : public Enemy {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void DealDamage(const Transform& swordTransform) override;
    void OnPlayerEnterRangeZone() override;

  private:
    Routine AttackProcess();

    float _delayBeforeSpawnShuriken = 0.5f;
    Ref<Shuriken> _shuriken;
    Ref<Transform> _shurikenSpawnPoint;
};

}  // namespace rb
