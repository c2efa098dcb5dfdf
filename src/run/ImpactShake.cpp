/*
 * Turns kills, cuts and the rider's death into a jolt of the main camera's view. While enabled it
 * listens to the enemy, bullet, rocket and rider events; the handlers pass their own scene values
 * to kick(), which finds the camera and starts a shake and a hold on it. Nothing is remembered
 * between impacts.
 */
#include "run/ImpactShake.h"

#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/render/ViewHold.h"
#include "platform/render/ViewShake.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/CameraMovement.h"

namespace rb {

void ImpactShake::registerType(TypeRegistry& registry) {
    registry.add<ImpactShake>("ImpactShake")
        .field("_killDegrees", &ImpactShake::_killDegrees)
        .field("_killFov", &ImpactShake::_killFov)
        .field("_killSeconds", &ImpactShake::_killSeconds)
        .field("_killHold", &ImpactShake::_killHold)
        .field("_cutDegrees", &ImpactShake::_cutDegrees)
        .field("_cutFov", &ImpactShake::_cutFov)
        .field("_cutSeconds", &ImpactShake::_cutSeconds)
        .field("_cutHold", &ImpactShake::_cutHold)
        .field("_deathDegrees", &ImpactShake::_deathDegrees)
        .field("_deathFov", &ImpactShake::_deathFov)
        .field("_deathSeconds", &ImpactShake::_deathSeconds);
}

void ImpactShake::onEnable() {
    Enemy::onDeath.add<&ImpactShake::OnKill>(this);
    Bullet::onDead.add<&ImpactShake::OnCut>(this);
    BazookaBullet::onDead.add<&ImpactShake::OnCut>(this);
    CameraMovement::onDeath.add<&ImpactShake::OnDeath>(this);
}

// Mirrors onEnable pair by pair: the events are static and were given `this`, so a handler left
// attached could be called after the component is gone.
void ImpactShake::onDisable() {
    Enemy::onDeath.remove<&ImpactShake::OnKill>(this);
    Bullet::onDead.remove<&ImpactShake::OnCut>(this);
    BazookaBullet::onDead.remove<&ImpactShake::OnCut>(this);
    CameraMovement::onDeath.remove<&ImpactShake::OnDeath>(this);
}

void ImpactShake::OnKill() {
    kick(_killDegrees, _killFov, _killSeconds, _killHold);
}

void ImpactShake::OnCut() {
    kick(_cutDegrees, _cutFov, _cutSeconds, _cutHold);
}

// The hold is a literal zero, which is why the death has no hold field in the scene.
void ImpactShake::OnDeath() {
    kick(_deathDegrees, _deathFov, _deathSeconds, 0.0f);
}

// Looks the camera up at each impact instead of keeping a pointer that a scene change could leave
// stale; with no main camera the impact is not drawn.
void ImpactShake::kick(float degrees, float fov, float seconds, float hold) {
    Camera* cam = Camera::main(engine());
    if (!cam) return;
    ViewShake::of(cam->gameObject()).kick(degrees, fov, seconds);
    ViewHold::of(cam->gameObject()).hold(hold);
}

}  // namespace rb
