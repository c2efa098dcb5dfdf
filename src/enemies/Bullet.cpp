/*
 * Moves a projectile forward each frame until a sword contact cuts it. Creation sets the speed and
 * subscribes to the optional slow zone, whose event merely swaps the speed that update reads. A
 * cut raises the flag that ends both movement and further contacts, then hands the blade's
 * transform to the slicer.
 */
#include "enemies/Bullet.h"

#include <array>

#include "enemies/EnemySlow.h"
#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/slicer/Sliceable.h"
#include "platform/time/GameTime.h"

namespace rb {

StaticEvent<Bullet> Bullet::onDead("Bullet.onDead");

void Bullet::registerType(TypeRegistry& registry) {
    registry.add<Bullet>("Bullet")
        .field("_defaultSpeed", &Bullet::_defaultSpeed)
        .field("_slowSpeed", &Bullet::_slowSpeed)
        .field("_slow", &Bullet::_slow)
        .field("_slicer", &Bullet::_slicer, Need::Required)
        .check([](const Bullet& b) { return zone::requireVolume(b.gameObject(), "a bullet"); });
}

void Bullet::awake() {
    _isSliced = false;
    _currentSpeed = _defaultSpeed;
    if (EnemySlow* slow = _slow.get()) {
        // The zone is also kept in `_subscribedSlow`, so that Unsubscribe removes the handler from
        // the object it was added to, whatever `_slow` holds by then.
        slow->onPlayerEnter.add<&Bullet::OnPlayerEnterSlowZone>(this);
        _subscribedSlow = slow;
    }
}

void Bullet::update() {
    if (_isSliced) return;
    Transform& t = transform();
    // Scaled by frame time: at speed 10 a frame of 0.02 s moves the bullet 0.2 units.
    t.setPosition(t.position() + t.forward() * _currentSpeed * time().deltaTime());
}

void Bullet::OnPlayerEnterSlowZone() {
    _currentSpeed = _slowSpeed;
}

std::span<const std::string_view> Bullet::triggerTags() const {
    static constexpr std::array<std::string_view, 1> kTags{"Sword"};
    return kTags;
}

void Bullet::onTriggerEnter(Collider& other) {
    if (_isSliced || !other.gameObject().compareTag("Sword")) return;
    // Set before the event and the cut, so a contact that arrives while they run returns at the
    // check above.
    _isSliced = true;
    onDead.raise();
    if (Collider* own = gameObject().getComponent<Collider>()) own->setEnabled(false);
    if (Sliceable* slicer = _slicer.get()) slicer->Cut(other.transform());
}

void Bullet::onDisable() {
    Unsubscribe();
}

void Bullet::onDestroy() {
    // A bullet created switched off is never disabled: its subscription must still go with it.
    Unsubscribe();
}

void Bullet::Unsubscribe() {
    if (EnemySlow* slow = _subscribedSlow.get())
        slow->onPlayerEnter.remove<&Bullet::OnPlayerEnterSlowZone>(this);
    // Makes a second call harmless, as when onDestroy follows onDisable.
    _subscribedSlow = nullptr;
}

}  // namespace rb
