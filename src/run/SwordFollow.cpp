/*
 * Moves the sword towards its target each frame and turns it to match the motion, then passes on
 * what its trigger volume meets. The smoothing velocity is kept between frames and also supplies
 * the roll, so the move has to come before the rotation.
 */
#include "run/SwordFollow.h"

#include <array>

#include <cmath>

#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

StaticEvent<SwordFollow> SwordFollow::onTouchEnemy("SwordFollow.onTouchEnemy");

void SwordFollow::registerType(TypeRegistry& registry) {
    registry.add<SwordFollow>("SwordFollow")
        .field("_positionPivot", &SwordFollow::_positionPivot, Need::Required)
        .field("_rotationPivot", &SwordFollow::_rotationPivot, Need::Required)
        .field("_smoothTime", &SwordFollow::_smoothTime)
        .field("_maxSpeed", &SwordFollow::_maxSpeed);
}

void SwordFollow::update() {
    Transform& self = transform();
    const glm::vec3 target = _positionPivot->position();
    self.setPosition(
        math::smoothDamp(self.position(), target, _velocity, _smoothTime, _maxSpeed, time().deltaTime()));
    // This close to the target the leftover velocity gives no dependable direction, so the blade
    // keeps its last rotation.
    if (glm::distance(self.position(), target) <= 0.01f) return;
    // The factor converts radians to degrees: a velocity of equal positive x and y gives a roll of
    // 45, straight up gives 90.
    const float roll = std::atan2(_velocity.y, _velocity.x) * 57.29578f;
    const glm::vec3 pivot = _rotationPivot->localEulerAngles();
    self.setLocalEulerAngles({pivot.x, pivot.y, roll});
}

std::span<const std::string_view> SwordFollow::triggerTags() const {
    // Static because the returned span only points at the array. The tags match those tested in
    // onTriggerEnter, so change both together.
    static constexpr std::array<std::string_view, 3> kTags{"Enemy", "Key", "Skin"};
    return kTags;
}

void SwordFollow::onTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.compareTag("Enemy")) onTouchEnemy.raise();
    if (go.compareTag("Key")) {
        if (auto* key = go.getComponent<CollectableKey>()) key->Cut();
    }
    if (go.compareTag("Skin")) {
        if (auto* token = go.getComponent<CollectableSkins>()) token->OnChangeSkins();
    }
}

}  // namespace rb
