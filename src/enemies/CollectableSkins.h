#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// A skin token on the route: touching it with the sword offers its skin for a trial.
class CollectableSkins : public Behaviour {
  public:
    static StaticEvent<CollectableSkins, int> onTrySkin;

    int skinId = 1;

    void OnChangeSkins();
    // Raises the offer again and removes the token shortly after; kept for scene bindings.
    void ChangeSkinCallBack();

    static void registerType(TypeRegistry& registry);

  private:
    static constexpr float kDestroyDelay = 0.1f;
};

}  // namespace rb
