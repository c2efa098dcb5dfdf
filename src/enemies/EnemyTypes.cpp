/*
 * Registers the enemies, their zones, projectiles and collectables in one call, handing the same
 * registry to each type. A new type in this group needs its own line here to be registered along
 * with them.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "enemies/CutSparks.h"
#include "enemies/EnemyBazooka.h"
#include "enemies/EnemyFov.h"
#include "enemies/EnemyPistol.h"
#include "enemies/EnemyRange.h"
#include "enemies/EnemyShield.h"
#include "enemies/EnemyShuriken.h"
#include "enemies/EnemySlow.h"
#include "enemies/EnemySword.h"
#include "enemies/EnemySwordTen.h"
#include "enemies/Frisbee.h"
#include "enemies/RiderAim.h"
#include "enemies/Shuriken.h"
#include "enemies/TestCompression.h"

namespace rb {

void registerEnemyTypes(TypeRegistry& registry) {
    CollectableKey::registerType(registry);
    CollectableSkins::registerType(registry);
    Frisbee::registerType(registry);
    CutSparks::registerType(registry);
    TestCompression::registerType(registry);
    EnemyRange::registerType(registry);
    EnemySlow::registerType(registry);
    EnemyFov::registerType(registry);
    // Enemy itself has no line because it is abstract. Its derived types each add the shared
    // fields and layout check through addEnemyFields, so a new enemy type must call that in its
    // own registerType.
    EnemySword::registerType(registry);
    EnemySwordTen::registerType(registry);
    EnemyShield::registerType(registry);
    EnemyPistol::registerType(registry);
    EnemyBazooka::registerType(registry);
    EnemyShuriken::registerType(registry);
    Bullet::registerType(registry);
    BazookaBullet::registerType(registry);
    Shuriken::registerType(registry);
    RiderAim::registerType(registry);
}

}  // namespace rb
