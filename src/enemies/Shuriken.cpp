/*
 * Moves a shuriken along the direction its transform faced when enabled and reverses it on the
 * first "Sword" contact. That contact sets the flag that makes later "Sword" contacts do nothing
 * and "Enemy" contacts destroy the object.
 */
#include "enemies/Shuriken.h"

#include <array>

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

void Shuriken::registerType(TypeRegistry& registry) {
    registry.add<Shuriken>("Shuriken")
        .field("_baseMoveSpeed", &Shuriken::_baseMoveSpeed)
        .field("_deflectedMoveSpeed", &Shuriken::_deflectedMoveSpeed)
        .check([](const Shuriken& s) { return zone::requireVolume(s.gameObject(), "a shuriken"); });
}

void Shuriken::onEnable() {
    _currentMoveSpeed = _baseMoveSpeed;
    direction = transform().forward();
}

void Shuriken::update() {
    Transform& t = transform();
    // With a direction of length 1, a speed of 8 and a frame of 0.02 s, the step is 0.16 units.
    t.setPosition(t.position() + direction * _currentMoveSpeed * time().deltaTime());
}

std::span<const std::string_view> Shuriken::triggerTags() const {
    static constexpr std::array<std::string_view, 2> kTags{"Sword", "Enemy"};
    return kTags;
}

void Shuriken::onTriggerEnter(Collider& other) {
    const GameObject& go = other.gameObject();
    if (go.compareTag("Sword") && !_isReflected) {
        _currentMoveSpeed = _deflectedMoveSpeed;
        // Only the travel direction turns round; the transform keeps its rotation.
        direction = -direction;
        gameObject().setTag("Sword");
        _isReflected = true;
    }
    if (go.compareTag("Enemy") && _isReflected) destroy(gameObject());
}

}  // namespace rb
