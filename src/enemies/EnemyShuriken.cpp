/*
 * Starts a wind-up at range contact and releases one projectile when the delay has passed.
 */
#include "enemies/EnemyShuriken.h"

#include "enemies/ProjectileSpawn.h"
#include "enemies/Shuriken.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyShuriken::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemyShuriken>("EnemyShuriken");
    addEnemyFields(b);
    b.field("_delayBeforeSpawnShuriken", &EnemyShuriken::_delayBeforeSpawnShuriken)
        .field("_shuriken", &EnemyShuriken::_shuriken, Need::Required)
        .field("_shurikenSpawnPoint", &EnemyShuriken::_shurikenSpawnPoint, Need::Required);
}

void EnemyShuriken::DealDamage(const Transform& swordTransform) {
    // All switches off each Collider on the object, not just the first, and Keep leaves an
    // AttackProcess that is still waiting untouched.
    RunDeathSequence(swordTransform, DeathVolumes::All, DeathRoutines::Keep);
}

void EnemyShuriken::OnPlayerEnterRangeZone() {
    startRoutine(AttackProcess());
}

Routine EnemyShuriken::AttackProcess() {
    if (Animator* animator = _animator.get()) animator->setTrigger("Attack");
    co_await WaitForSeconds(_delayBeforeSpawnShuriken);
    // Looked up after the wait rather than before it, so an object destroyed in the meantime reads
    // as empty and the throw is skipped.
    Shuriken* shuriken = _shuriken.get();
    Transform* spawn = _shurikenSpawnPoint.get();
    if (shuriken && spawn) projectile::fire(engine(), shuriken->gameObject(), *spawn);
}

}  // namespace rb
