#pragma once

#include <glm/glm.hpp>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Transform;
class TypeRegistry;

// The visible sword: chases the position pivot with critically damped smoothing, copies the rotation
// pivot's pitch and yaw, and rolls the blade along its motion so that the blade's plane follows the slash.
// Its volume reports enemies, keys and skin tokens.
class SwordFollow : public Behaviour {
  public:
    static StaticEvent<SwordFollow> onTouchEnemy;

    glm::vec3 velocity() const { return _velocity; }

    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

  private:
    Ref<Transform> _positionPivot;
    Ref<Transform> _rotationPivot;
    float _smoothTime = 0.05f;
    float _maxSpeed = 100.0f;
    glm::vec3 _velocity{0.0f};
};

}  // namespace rb
