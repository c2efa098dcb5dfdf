/*
 * Spawns a projectile from a template, posed before it is switched on.
 */
#include "enemies/ProjectileSpawn.h"

#include "platform/math/MathUtil.h"
#include "platform/scene/Engine.h"

namespace rb::projectile {

GameObject& fire(Engine& engine, const GameObject& original, const Transform& spawnPoint) {
    GameObject& copy = engine.instantiate(original, spawnPoint.position(),
                                          math::lookRotation(spawnPoint.forward(), math::kUp));
    // Comes after posing, so that an onEnable() reading the forward axis, as Shuriken's does, gets
    // the firing direction.
    copy.setActive(true);
    return copy;
}

}  // namespace rb::projectile
