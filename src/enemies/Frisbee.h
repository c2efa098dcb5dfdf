#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// A decoration that spins 10 degrees about its own forward axis every frame (per frame, not per second,
// so it also spins while the time scale is 0).
class Frisbee : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
};

}  // namespace rb
