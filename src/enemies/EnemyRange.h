#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;
class TypeRegistry;

// An enemy's range zone: the rider's first contact calls the subscribers (the owning enemy attacks), then
// the zone's volume goes off for good.
class EnemyRange : public Behaviour {
  public:
    GameEvent<EnemyRange> onPlayerEnter{"EnemyRange.onPlayerEnter"};

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Ref<Collider> _collider;
};

}  // namespace rb
