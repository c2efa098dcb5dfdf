/*
 * Turns two game events, an enemy's death and the rider's, into vibration requests. The component
 * listens only while enabled, and both handlers go through vibrate(), the one place that checks
 * the player's switch.
 */
#include "run/Vibrations.h"

#include "enemies/Enemy.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "run/CameraMovement.h"
#include "screens/GameSettings.h"

namespace rb {

void Vibrations::registerType(TypeRegistry& registry) {
    registry.add<Vibrations>("Vibrations")
        .field("_killMilliseconds", &Vibrations::_killMilliseconds)
        .field("_killStrength", &Vibrations::_killStrength)
        .field("_deathMilliseconds", &Vibrations::_deathMilliseconds)
        .field("_deathStrength", &Vibrations::_deathStrength);
}

void Vibrations::onEnable() {
    Enemy::onDeath.add<&Vibrations::OnKill>(this);
    CameraMovement::onDeath.add<&Vibrations::OnDeath>(this);
}

// Mirrors onEnable entry by entry; a handler left in these static events would still be registered
// for a disabled component.
void Vibrations::onDisable() {
    Enemy::onDeath.remove<&Vibrations::OnKill>(this);
    CameraMovement::onDeath.remove<&Vibrations::OnDeath>(this);
}

void Vibrations::OnKill() {
    vibrate(_killMilliseconds, _killStrength);
}

void Vibrations::OnDeath() {
    vibrate(_deathMilliseconds, _deathStrength);
}

void Vibrations::vibrate(int milliseconds, float strength) {
    // With the switch off the request is dropped, not kept for later.
    if (GameSettings::vibro()) service<Haptics>().vibrate(milliseconds, strength);
}

}  // namespace rb
