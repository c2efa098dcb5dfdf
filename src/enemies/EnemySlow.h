#pragma once

#include "enemies/EnemyZone.h"
#include "platform/events/GameEvent.h"

namespace rb {

class TypeRegistry;

// An enemy's slow zone (its object tagged "EnemySlow", so the rider slows down too): the rider's first
// contact turns the zone's volume off, then calls the subscribers (the owning enemy, bullets told to slow).
class EnemySlow : public EnemyZone {
  public:
    EnemySlow() : EnemyZone(Order::SwitchOffThenReact) {}

    GameEvent<EnemySlow> onPlayerEnter{"EnemySlow.onPlayerEnter"};

    static void registerType(TypeRegistry& registry);

  protected:
    void OnPlayerEnter() override { onPlayerEnter.raise(); }
};

}  // namespace rb
