#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;
class TypeRegistry;

// An enemy's slow zone (its object tagged "EnemySlow", so the rider slows down too): the rider's first
// contact turns the zone's volume off, then calls the subscribers (the owning enemy, bullets told to slow).
class EnemySlow : public Behaviour {
  public:
    GameEvent<EnemySlow> onPlayerEnter{"EnemySlow.onPlayerEnter"};

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Ref<Collider> _collider;
};

}  // namespace rb
