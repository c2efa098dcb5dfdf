/*
 * Starts a timed salvo at range contact. AttackProcess waits once, then alternates firing and
 * waiting, and the Stop option in DealDamage ends it during whichever wait it has reached.
 */
#include "enemies/EnemyBazooka.h"

#include "enemies/ProjectileSpawn.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyBazooka::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemyBazooka>("EnemyBazooka");
    addEnemyFields(b);
    b.field("_bullet", &EnemyBazooka::_bullet, Need::Required)
        .field("_bulletsCount", &EnemyBazooka::_bulletsCount)
        .field("_bulletSpawnDelay", &EnemyBazooka::_bulletSpawnDelay)
        .field("_bulletSpawnPoint", &EnemyBazooka::_bulletSpawnPoint, Need::Required);
}

void EnemyBazooka::DealDamage(const Transform& swordTransform) {
    RunDeathSequence(swordTransform, DeathVolumes::Body, DeathRoutines::Stop);
}

void EnemyBazooka::OnPlayerEnterRangeZone() {
    startRoutine(AttackProcess());
}

Routine EnemyBazooka::AttackProcess() {
    if (Animator* animator = _animator.get()) animator->setTrigger("Attack");
    co_await WaitForSeconds(kDelayBeforeFirstRocket);
    // With the defaults the rockets leave about 0.25, 0.75 and 1.25 s after contact. A count of 0
    // or less fires none.
    for (int i = 0; i < _bulletsCount; ++i) {
        // Raised even when the rocket or spawn point is gone, since the test below covers the
        // firing alone.
        CallOnShootEvent();
        GameObject* rocket = _bullet.get();
        Transform* spawn = _bulletSpawnPoint.get();
        if (rocket && spawn) projectile::fire(engine(), *rocket, *spawn);
        co_await WaitForSeconds(_bulletSpawnDelay);
    }
}

}  // namespace rb
