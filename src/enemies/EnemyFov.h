#pragma once

#include "enemies/EnemyZone.h"

namespace rb {

class TypeRegistry;

// An enemy's field-of-view zone (its object tagged "EnemyFov"; the rider turns toward it): the rider's
// first contact turns the zone's volume off.
class EnemyFov : public EnemyZone {
  public:
    EnemyFov() : EnemyZone(Order::SwitchOffThenReact) {}

    static void registerType(TypeRegistry& registry);
};

}  // namespace rb
