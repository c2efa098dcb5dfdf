#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Breathes its object's UI scale between 1 - amplitude and 1 + amplitude, one cycle per `period` real
// seconds (it keeps going while the game is frozen), to draw the eye to a hint or a main button. The
// scale is set from the phase, so it never drifts; disabled, the object is back at scale 1.
//
// Scene fields: amplitude (default 0.05), period (seconds, default 1.2).
class UiPulse : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
    void onDisable() override;

  private:
    float amplitude_ = 0.05f;
    float period_ = 1.2f;
    double phase_ = 0.0;  // seconds into the current cycle
};

}  // namespace rb
