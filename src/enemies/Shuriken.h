#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"

namespace rb {

class Collider;
class TypeRegistry;

// A shuriken: flies straight at `_baseMoveSpeed`. The first blade contact knocks it back along the line
// it came on, at `_deflectedMoveSpeed` and tagged "Sword", so that it kills the enemies it reaches; a
// knocked-back shuriken is removed when it touches a volume tagged "Enemy".
class Shuriken : public Behaviour {
  public:
    bool isReflected() const { return _isReflected; }
    glm::vec3 flightDirection() const { return direction; }
    float currentMoveSpeed() const { return _currentMoveSpeed; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

  private:
    float _baseMoveSpeed = 8.0f;
    float _deflectedMoveSpeed = 12.0f;
    float _currentMoveSpeed = 0.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    bool _isReflected = false;
};

}  // namespace rb
