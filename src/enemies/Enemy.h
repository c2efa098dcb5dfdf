#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace rb {

// The base of every enemy: owns the class-wide death and shot events.
class Enemy : public Behaviour {
  public:
    static StaticEvent<Enemy> onDeath;
    static StaticEvent<Enemy> onShoot;

  protected:
    Enemy() = default;
};

}  // namespace rb
