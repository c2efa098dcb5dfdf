#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// A rigid body integrated by the physics ticks. A dynamic body writes its pose into its object's
// transform after every tick; when something else moved the transform in between (code, an animated
// parent), the body is first moved there. A kinematic body follows the transform. Bodies collide with
// each other and the ground, never with trigger volumes.
class Rigidbody : public Behaviour, public PhysicsOwner {
  public:
    Rigidbody() = default;
    Rigidbody(ShapeDesc shape, float mass) : shape_(std::move(shape)), mass_(mass) {}
    ~Rigidbody() override;

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    void addImpulse(glm::vec3 impulse);
    // Radians per second about each world axis (a body not yet in the world takes it when it enters).
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 v);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    float mass() const { return mass_; }
    bool isKinematic() const { return isKinematic_; }
    BodyId body() const { return body_; }
    const ShapeDesc& shapeDesc() const { return shape_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsSystem;

    ShapeDesc shape_;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    glm::vec3 startVelocity_{0.0f};
    glm::vec3 startAngularVelocity_{0.0f};
    BodyId body_;
    glm::vec3 writtenPosition_{0.0f};  // the pose last written into the transform by the physics
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// A static plane at its object's world height that bodies land on.
class GroundPlane : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    BodyId body_;
};

}  // namespace rb
