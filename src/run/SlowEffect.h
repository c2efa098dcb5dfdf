#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class TypeRegistry;

// Slow motion: Play() drops the global time scale to `_slowTime` for `_duration` seconds of game time,
// restarting the wait when called again. Plays on every combo and, with `_playAfterKillEnemy`, on every
// kill. Disabled mid-effect (its scene unloaded), it puts the time scale back to 1.
class SlowEffect : public Behaviour {
  public:
    // The first instance created; later ones do not replace it.
    static Ref<SlowEffect> singleton;

    void Play();
    void OnEnemyDeath();
    bool isSlowing() const { return _isSlowing; }

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    static constexpr float kNormalTimeScale = 1.0f;

    Routine EffectProcess();

    float _duration = 1.0f;
    float _slowTime = 0.3f;
    bool _playAfterKillEnemy = false;
    bool _isSlowing = false;
};

}  // namespace rb
