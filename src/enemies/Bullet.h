#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace rb {

// A pistol bullet: flies straight at the rider until the sword cuts it.
class Bullet : public Behaviour {
  public:
    static StaticEvent<Bullet> onDead;
};

}  // namespace rb
