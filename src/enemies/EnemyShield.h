#pragma once

#include "enemies/Enemy.h"

namespace rb {

class ParticleEffect;
class Text;
class TypeRegistry;

// The shield bearer: takes `_shieldXPCount` blade hits before it dies, showing the count left on a
// label. Its slow zone sets it walking forward slowly; its range zone makes it strike at normal speed.
class EnemyShield : public Enemy {
  public:
    int shieldXPCount() const { return _shieldXPCount; }
    float currentWalkSpeed() const { return _currentWalkSpeed; }

    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;
    void DealDamage(const Transform& swordTransform) override;
    void OnPlayerEnterRangeZone() override;
    void OnPlayerEnterSlowZone() override;

  private:
    static constexpr float kWalkDuration = 1.1f;
    static constexpr float kNormalAnimationSpeed = 1.0f;

    void ShowCount();

    int _shieldXPCount = 3;
    Ref<Text> _shieldCount;
    Ref<ParticleEffect> _shieldEffect;
    float _baseWalkSpeed = 1.0f;
    float _slowWalkSpeed = 0.5f;
    float _currentWalkSpeed = 0.0f;
};

}  // namespace rb
