#pragma once

#include "enemies/EnemyZone.h"
#include "platform/events/GameEvent.h"

namespace rb {

class TypeRegistry;

// An enemy's range zone: the rider's first contact calls the subscribers (the owning enemy attacks), then
// the zone's volume goes off for good.
class EnemyRange : public EnemyZone {
  public:
    EnemyRange() : EnemyZone(Order::ReactThenSwitchOff) {}

    GameEvent<EnemyRange> onPlayerEnter{"EnemyRange.onPlayerEnter"};

    static void registerType(TypeRegistry& registry);

  protected:
    void OnPlayerEnter() override { onPlayerEnter.raise(); }
};

}  // namespace rb
