/*
 * Flies a rocket along a gravity-bent path until its lifetime ends or a sword cuts it. The
 * position is worked out each frame from the start point and the total flight time, not added up
 * step by step. A sword contact reports the death once and hands the object to the slicer.
 */
#include "enemies/BazookaBullet.h"

#include <array>

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/slicer/Sliceable.h"

namespace rb {

StaticEvent<BazookaBullet> BazookaBullet::onDead("BazookaBullet.onDead");

void BazookaBullet::registerType(TypeRegistry& registry) {
    registry.add<BazookaBullet>("BazookaBullet")
        .field("_flySpeed", &BazookaBullet::_flySpeed)
        .field("_divisorByGravity", &BazookaBullet::_divisorByGravity)
        .field("_lifeTime", &BazookaBullet::_lifeTime)
        .field("_slicer", &BazookaBullet::_slicer, Need::Required)
        .check([](const BazookaBullet& b) -> std::optional<std::string> {
            // The flight formula divides by this value; a larger one gives a flatter path.
            if (b._divisorByGravity <= 0.0f) return "_divisorByGravity must be positive";
            return zone::requireVolume(b.gameObject(), "a rocket");
        });
}

void BazookaBullet::onEnable() {
    destroy(gameObject(), _lifeTime);
    _startPosition = transform().position();
    _isSliced = false;
}

void BazookaBullet::update() {
    Engine& e = engine();
    time += e.deltaTime();
    const glm::vec3 d = glm::normalize(transform().forward());
    const glm::vec3 g = e.physics().world().gravity();
    // At speed 10 after 2 seconds the forward part is 20 units. Doubling the time makes the drop
    // four times as large.
    transform().setPosition(_startPosition + d * _flySpeed * time +
                            g * time * time / kGravityDivisor / _divisorByGravity);
}

std::span<const std::string_view> BazookaBullet::triggerTags() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr std::array<std::string_view, 1> kTags{"Sword"};
    return kTags;
}

void BazookaBullet::onTriggerEnter(Collider& other) {
    if (_isSliced || !other.gameObject().compareTag("Sword")) return;
    // Set before the event, so further sword contacts cannot report a second death.
    _isSliced = true;
    gameObject().setTag("Untagged");
    onDead.raise();
    if (Sliceable* slicer = _slicer.get()) slicer->Cut(other.transform());
}

}  // namespace rb
