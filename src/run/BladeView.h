#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Transform;
class TypeRegistry;

// Keeps the drawn sword in the picture. On the sword's model (a child of the sword body, which carries
// no volume), it turns the model, about the aim's `_pivot` that the body hangs on, so that where the
// body points beyond the part of the view the blade can be seen in, the model points to that part's edge
// instead, and moves it by `_offset` (in the body's parent's space, the view's) nearer the middle of
// the picture. The sword body, its volume and
// the plane it cuts along are left exactly as the aim and the chase put them: which hits land does not
// change, only where the blade is drawn. Inside the limits the model points where the body does; toward
// a limit it eases in over `_knee` degrees, so the drawn blade slows into the edge rather than stopping.
//
// Scene fields: _minPitch, _maxPitch, _minYaw, _maxYaw (degrees, as the aim's pivot reads them),
// _knee, _offset, _pivot (optional: without it the model turns about its own origin).
class BladeView : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);
    // `angle` eased into [lo, hi] over the last `knee` degrees of each side.
    static float ease(float angle, float lo, float hi, float knee);

  protected:
    void update() override;

  private:
    float _minPitch = -45.0f;
    float _maxPitch = 10.0f;
    float _minYaw = -20.0f;
    float _maxYaw = 10.0f;
    float _knee = 8.0f;
    glm::vec3 _offset{0.0f};
    Ref<Transform> _pivot;
};

}  // namespace rb
