/*
 * Answers range contact with one of two reactions chosen by `_isNeedWalk`, and dies through the
 * shared sequence, which also stops a walk in progress.
 */
#include "enemies/EnemySword.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemySword::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemySword>("EnemySword");
    addEnemyFields(b);
    b.field("_isNeedWalk", &EnemySword::_isNeedWalk).field("_walkSpeed", &EnemySword::_walkSpeed);
}

void EnemySword::DealDamage(const Transform& swordTransform) {
    RunDeathSequence(swordTransform, DeathVolumes::Body, DeathRoutines::Stop);
}

void EnemySword::OnPlayerEnterRangeZone() {
    if (_isNeedWalk) {
        // With Stand, Walk sets no "Attack" trigger when its time is over.
        startRoutine(Walk(kWalkDuration, &_walkSpeed, WalkDirection::Backward, WalkEnd::Stand));
    } else if (Animator* animator = _animator.get()) {
        animator->setTrigger("Attack");
    }
}

}  // namespace rb
