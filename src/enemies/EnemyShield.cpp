/*
 * Counts sword contacts down and starts the shared death sequence when none are left. The slow
 * zone starts a walk that holds a pointer to `_currentWalkSpeed`, so other handlers change the
 * pace of a walk under way just by writing that field.
 */
#include "enemies/EnemyShield.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

void EnemyShield::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemyShield>("EnemyShield");
    addEnemyFields(b);
    b.field("_shieldXPCount", &EnemyShield::_shieldXPCount)
        .field("_shieldCount", &EnemyShield::_shieldCount, Need::Required)
        .field("_shieldEffect", &EnemyShield::_shieldEffect, Need::Required)
        .field("_baseWalkSpeed", &EnemyShield::_baseWalkSpeed)
        .field("_slowWalkSpeed", &EnemyShield::_slowWalkSpeed);
}

void EnemyShield::start() {
    ShowCount();
    _currentWalkSpeed = _baseWalkSpeed;
}

void EnemyShield::ShowCount() {
    if (Text* label = _shieldCount.get()) label->setText(std::to_string(_shieldXPCount));
}

void EnemyShield::DealDamage(const Transform& swordTransform) {
    _shieldXPCount -= 1;
    if (ParticleEffect* effect = _shieldEffect.get()) effect->play();
    if (_shieldXPCount <= 0) {
        // From 3, the hits leave 2, 1 and 0, and the third one kills. A contact after death would
        // count to -1; the clamp keeps the label at 0.
        _shieldXPCount = 0;
        RunDeathSequence(swordTransform, DeathVolumes::Body, DeathRoutines::Stop);
    }
    ShowCount();
}

void EnemyShield::OnPlayerEnterSlowZone() {
    Enemy::OnPlayerEnterSlowZone();
    _currentWalkSpeed = _slowWalkSpeed;
    startRoutine(Walk(kWalkDuration, &_currentWalkSpeed, WalkDirection::Forward, WalkEnd::Stand));
}

void EnemyShield::OnPlayerEnterRangeZone() {
    Animator* animator = _animator.get();
    if (animator) animator->setFloat("Speed", kNormalAnimationSpeed);
    // A walk still running picks this up at its next step and goes on at the base speed until its
    // time is over.
    _currentWalkSpeed = _baseWalkSpeed;
    if (animator) animator->setTrigger("Attack");
}

}  // namespace rb
