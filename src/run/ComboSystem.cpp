/*
 * Groups kills into timed windows using a count and a countdown. OnKillEnemy advances the count
 * and refills the countdown, while update runs it down and closes the window.
 */
#include "run/ComboSystem.h"

#include "enemies/Enemy.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

StaticEvent<ComboSystem> ComboSystem::onStartCombo("ComboSystem.onStartCombo");
StaticEvent<ComboSystem> ComboSystem::onEndCombo("ComboSystem.onEndCombo");

void ComboSystem::registerType(TypeRegistry& registry) {
    registry.add<ComboSystem>("ComboSystem")
        .field("_maxSecondsBetweenKills", &ComboSystem::_maxSecondsBetweenKills);
}

void ComboSystem::onEnable() {
    Enemy::onDeath.add<&ComboSystem::OnKillEnemy>(this);
}

void ComboSystem::onDisable() {
    Enemy::onDeath.remove<&ComboSystem::OnKillEnemy>(this);
}

void ComboSystem::start() {
    _comboIsStarted = false;
    _currentComboCount = 0;
    _nextKill = _maxSecondsBetweenKills;
}

void ComboSystem::OnKillEnemy() {
    if (_currentComboCount >= kComboKills) return;
    if (!_comboIsStarted) {
        _comboIsStarted = true;
        _currentComboCount = 1;
        // The countdown needs no refill here: start and the closing of a window both leave it
        // full.
        return;
    }
    _currentComboCount += 1;
    // With 1.5 s allowed, kills at 0, 1 and 2 s make a combo, and the window closes at about 3.5
    // s.
    _nextKill = _maxSecondsBetweenKills;
    if (_currentComboCount == kComboKills) onStartCombo.raise();
}

void ComboSystem::update() {
    if (!_comboIsStarted) return;
    _nextKill -= time().deltaTime();
    if (_nextKill <= 0.0f) {
        // Raised before the reset, so handlers can still read the closing window's count.
        onEndCombo.raise();
        _comboIsStarted = false;
        _currentComboCount = 0;
        _nextKill = _maxSecondsBetweenKills;
    }
}

}  // namespace rb
