#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Animator;
class Collider;
class GameObject;
class Rigidbody;
class TypeRegistry;

// A floating key. The sword cuts it: its two halves (children 1 and 2, each with a rigid body that waits
// with gravity off) fly apart and fall, and the key is counted.
class CollectableKey : public Behaviour {
  public:
    static StaticEvent<CollectableKey> onCutKey;

    void Cut();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;

  private:
    static constexpr float kDestroyDelay = 5.0f;

    Ref<GameObject> _keyUp;
    Ref<GameObject> _keyDown;
    Ref<Rigidbody> _rbKeyUp;
    Ref<Rigidbody> _rbKeyDown;
    Ref<Collider> _collider;
    Ref<Animator> _animator;
    float _pushForce = 1.0f;
};

}  // namespace rb
