#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Transform;
class TypeRegistry;

// Beside the sword: hears a swing in how fast the swipe turns the sword's pivot (`_pivot`, the one the
// swipe aims), so neither the rider's travel nor the camera's turns count. A swing starts when that turn
// rate reaches `_swingSpeed` and plays the light or, at `_heavySpeed` and above, the heavy swing clip
// through Sounds; the next swing can start once the rate has dropped below `_rearmSpeed`. Frames without
// game time (a frozen game) hear nothing.
//
// Scene fields: _pivot, _swingSpeed, _heavySpeed, _rearmSpeed (degrees per second of game time).
class SwingSound : public Behaviour {
  public:
    // Swings heard since the process (or the engine) began.
    static int swings() { return swings_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;
    void update() override;

  private:
    Ref<Transform> _pivot;
    float _swingSpeed = 200.0f;
    float _heavySpeed = 500.0f;
    float _rearmSpeed = 60.0f;
    float _minGap = 0.18f;
    double lastSwing_ = -1e9;
    glm::quat last_{1.0f, 0.0f, 0.0f, 0.0f};
    bool swinging_ = false;
    static int swings_;
};

}  // namespace rb
