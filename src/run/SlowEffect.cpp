/*
 * Runs slow motion as a single routine that lowers the engine's time scale, waits and restores it.
 * Combo and kill events start it through Play, and onDisable does the restoring when the routine
 * cannot finish.
 */
#include "run/SlowEffect.h"

#include "enemies/Enemy.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/ComboSystem.h"

namespace rb {

Ref<SlowEffect> SlowEffect::singleton;

void SlowEffect::registerType(TypeRegistry& registry) {
    registry.add<SlowEffect>("SlowEffect")
        .field("_duration", &SlowEffect::_duration)
        .field("_slowTime", &SlowEffect::_slowTime)
        .field("_playAfterKillEnemy", &SlowEffect::_playAfterKillEnemy)
        .reset([] { singleton = nullptr; })
        .singleton("singleton", [] { return singleton.get(); })
        .method("Play", &SlowEffect::Play);
}

void SlowEffect::awake() {
    // Fills only an empty slot; the reset hook in registerType empties it again.
    if (!singleton) singleton = this;
}

void SlowEffect::onEnable() {
    Enemy::onDeath.add<&SlowEffect::OnEnemyDeath>(this);
    ComboSystem::onStartCombo.add<&SlowEffect::Play>(this);
}

void SlowEffect::onDisable() {
    Enemy::onDeath.remove<&SlowEffect::OnEnemyDeath>(this);
    ComboSystem::onStartCombo.remove<&SlowEffect::Play>(this);
    // Disabling stops the wait; without this the game would stay slowed after the scene is gone.
    if (_isSlowing) {
        _isSlowing = false;
        engine().setTimeScale(kNormalTimeScale);
    }
}

void SlowEffect::Play() {
    // An earlier routine left running would restore normal speed in the middle of the new effect.
    stopAllRoutines();
    startRoutine(EffectProcess());
}

void SlowEffect::OnEnemyDeath() {
    if (_playAfterKillEnemy) Play();
}

Routine SlowEffect::EffectProcess() {
    _isSlowing = true;
    engine().setTimeScale(_slowTime);
    // The wait counts game time, so 1 second at scale 0.3 lasts about 3.3 real seconds.
    co_await WaitForSeconds(_duration);
    engine().setTimeScale(kNormalTimeScale);
    _isSlowing = false;
}

}  // namespace rb
