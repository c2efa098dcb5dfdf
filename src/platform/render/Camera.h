#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class Engine;
class TypeRegistry;

// A camera: the renderer draws the main camera's view with its vertical field of view in degrees.
class Camera : public Behaviour {
  public:
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }

    // The first live camera on an object tagged "MainCamera", else the first live camera; null if none.
    static Camera* main(const Engine& engine);
    static void registerType(TypeRegistry& registry);

  private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 300.0f;
};

}  // namespace rb
