#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;
class EnemySlow;
class Sliceable;
class TypeRegistry;

// A pistol bullet: flies straight along its forward axis (slower once the rider entered `_slow`) until a
// blade cuts it; then it stops, its volume goes off and its Sliceable replaces it with pieces.
class Bullet : public Behaviour {
  public:
    static StaticEvent<Bullet> onDead;

    void OnPlayerEnterSlowZone();
    bool isSliced() const { return _isSliced; }
    float currentSpeed() const { return _currentSpeed; }

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void Unsubscribe();

    float _defaultSpeed = 10.0f;
    float _slowSpeed = 3.0f;
    float _currentSpeed = 0.0f;
    Ref<EnemySlow> _slow;
    Ref<Sliceable> _slicer;
    bool _isSliced = false;
    Ref<EnemySlow> _subscribedSlow;  // the zone subscribed to on creation, until disabled
};

}  // namespace rb
