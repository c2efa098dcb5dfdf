#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

enum class ColliderShape { Box, Sphere, Capsule };
std::string_view enumName(ColliderShape s);

// A trigger volume on a scene object: it follows the object's world transform at every physics tick and
// tells the behaviours of its object when another volume begins to touch it. Switched off (or on an
// inactive object) it takes part in no contact.
class Collider : public Behaviour, public PhysicsOwner {
  public:
    Collider() = default;
    explicit Collider(const ShapeDesc& shape);
    ~Collider() override;

    ShapeDesc shapeDesc() const;
    VolumeId volume() const { return volume_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsSystem;

    ColliderShape shape_ = ColliderShape::Box;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    VolumeId volume_;
};

}  // namespace rb
