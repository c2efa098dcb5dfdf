#pragma once

#include "enemies/Enemy.h"

namespace rb {

class TypeRegistry;

// The swordsman: at the rider's range contact it either strikes on the spot ("Attack") or walks for
// 1.033 s against its own forward axis ("Walk"), the strike being carried by its walk animation.
class EnemySword : public Enemy {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void DealDamage(const Transform& swordTransform) override;
    void OnPlayerEnterRangeZone() override;

  private:
    static constexpr float kWalkDuration = 1.033f;

    bool _isNeedWalk = false;
    float _walkSpeed = 1.0f;
};

}  // namespace rb
