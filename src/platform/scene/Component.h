#pragma once

#include "platform/scene/Object.h"

namespace rb {

class Behaviour;
class Engine;
class GameObject;
class Transform;

// Something attached to a scene object. Every object has a Transform; other components are added by the
// scene file or by code.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // This component as a behaviour, or null. The walks that run every frame ask this instead of a
    // dynamic_cast (which compares type names, and showed as a third of a busy level's frame).
    Behaviour* asBehaviour() const { return behaviour_; }

  protected:
    Component() = default;
    Behaviour* behaviour_ = nullptr;  // set by Behaviour's constructor

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace rb
