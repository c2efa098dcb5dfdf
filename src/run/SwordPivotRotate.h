#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Transform;
class TypeRegistry;

// Swipe aiming: turns the sword pivot by an angle proportional to the finger's travel since it touched
// down, within pitch and yaw limits; roll is always zero. Input is ignored until the start tap.
class SwordPivotRotate : public Behaviour {
  public:
    void OnStartGame();

    // What a player learns about the controls: the pivot, and degrees of turn per pixel of drag.
    const Transform& pivot() const { return *_swordPivot; }
    float turnForce() const { return _turnForce; }
    float divisorBySwipeDelta() const { return _divisorBySwipeDelta; }
    // The pitch (x) and yaw (y) limits, in degrees.
    glm::vec2 minAngles() const { return {_minXAngle, _minYAngle}; }
    glm::vec2 maxAngles() const { return {_maxXAngle, _maxYAngle}; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    Ref<Transform> _swordPivot;
    float _turnForce = 30.0f;
    float _divisorBySwipeDelta = 100.0f;
    float _maxXAngle = 60.0f;
    float _minXAngle = -60.0f;
    float _maxYAngle = 80.0f;
    float _minYAngle = -80.0f;
    glm::vec2 _rotationBeforeSwipe{0.0f};
    glm::vec2 _tapPosition{0.0f};
    glm::vec2 _swipeDelta{0.0f};
    bool _isGameStarted = false;
};

}  // namespace rb
