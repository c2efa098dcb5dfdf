/*
 * Fires directly in the range handler, with no routine or wind-up, so death has no pending shot to
 * cancel and the Keep option leaves nothing running.
 */
#include "enemies/EnemyPistol.h"

#include "enemies/Bullet.h"
#include "enemies/ProjectileSpawn.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyPistol::registerType(TypeRegistry& registry) {
    auto b = registry.add<EnemyPistol>("EnemyPistol");
    addEnemyFields(b);
    b.field("_bullet", &EnemyPistol::_bullet, Need::Required)
        .field("_bulletSpawnPoint", &EnemyPistol::_bulletSpawnPoint, Need::Required);
}

void EnemyPistol::DealDamage(const Transform& swordTransform) {
    RunDeathSequence(swordTransform, DeathVolumes::All, DeathRoutines::Keep);
}

void EnemyPistol::OnPlayerEnterRangeZone() {
    Bullet* bullet = _bullet.get();
    Transform* spawn = _bulletSpawnPoint.get();
    // Either reference reads as empty once its object is destroyed, and then no shot is fired.
    if (bullet && spawn) projectile::fire(engine(), bullet->gameObject(), *spawn);
}

}  // namespace rb
