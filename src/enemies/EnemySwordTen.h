#pragma once

#include "enemies/Enemy.h"

namespace rb {

class TypeRegistry;

// The swordsman of the kill-count levels: the start tap already sets it off. Each call of its range
// reaction (the tap, then the range zone) walks along its forward axis for `_walkDuration` and then
// strikes, or strikes at once.
class EnemySwordTen : public Enemy {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void OnPlayerEnterRangeZone() override;
    void DealDamage(const Transform& swordTransform) override;
    void start() override;
    void onDisable() override;

  private:
    bool _isNeedWalk = false;
    float _walkSpeed = 1.0f;
    float _walkDuration = 1.0f;
};

}  // namespace rb
