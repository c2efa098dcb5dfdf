#pragma once

#include "platform/scene/Object.h"

namespace rb {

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

  protected:
    Component() = default;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace rb
