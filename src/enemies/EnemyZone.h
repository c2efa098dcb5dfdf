#pragma once

#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;

// What an enemy's zones share: a trigger volume on the zone's own object that the rider's first contact
// (a volume tagged "Player") turns off for good, and the zone's reaction to that contact. Each zone keeps
// its own order of the two: a range zone reacts while still on, a slow zone is off before it reacts.
class EnemyZone : public Behaviour {
  protected:
    enum class Order { ReactThenSwitchOff, SwitchOffThenReact };
    explicit EnemyZone(Order order) : order_(order) {}

    // The zone's reaction to the rider's first contact (its event raised, for zones that have one).
    virtual void OnPlayerEnter() {}
    // The scene requirement of every zone: the trigger volume on its own object.
    static std::optional<std::string> requireVolume(const EnemyZone& zone, const char* what);

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

  private:
    void switchOff();

    Order order_;
    Ref<Collider> _collider;
};

}  // namespace rb
