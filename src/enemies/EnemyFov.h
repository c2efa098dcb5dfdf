#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;
class TypeRegistry;

// An enemy's field-of-view zone (its object tagged "EnemyFov"; the rider turns toward it): the rider's
// first contact turns the zone's volume off.
class EnemyFov : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onTriggerEnter(Collider& other) override;

  private:
    Ref<Collider> _collider;
};

}  // namespace rb
