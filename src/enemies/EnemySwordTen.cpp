#include "enemies/EnemySwordTen.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "run/StartTutor.h"

namespace rb {

void EnemySwordTen::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemySwordTen>("EnemySwordTen");
    addEnemyFields(b);
    b.field("_isNeedWalk", &EnemySwordTen::_isNeedWalk)
        .field("_walkSpeed", &EnemySwordTen::_walkSpeed)
        .field("_walkDuration", &EnemySwordTen::_walkDuration);
}

void EnemySwordTen::start() {
    StartTutor::onClick.add<&EnemySwordTen::OnPlayerEnterRangeZone>(this);
}

void EnemySwordTen::onDisable() {
    // The tap subscription is otherwise dropped only when the handler runs; a swordsman removed before
    // the first tap must not stay in the class-wide list.
    StartTutor::onClick.remove<&EnemySwordTen::OnPlayerEnterRangeZone>(this);
    Enemy::onDisable();
}

void EnemySwordTen::DealDamage(const Transform& swordTransform) {
    RunDeathSequence(swordTransform, DeathVolumes::Body, DeathRoutines::Stop);
}

void EnemySwordTen::OnPlayerEnterRangeZone() {
    StartTutor::onClick.remove<&EnemySwordTen::OnPlayerEnterRangeZone>(this);
    if (_isNeedWalk) {
        startRoutine(Walk(_walkDuration, &_walkSpeed, WalkDirection::Forward, WalkEnd::Attack));
    } else if (Animator* animator = _animator.get()) {
        animator->setTrigger("Attack");
    }
}

}  // namespace rb
