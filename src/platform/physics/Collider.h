#pragma once

#include <utility>

#include "platform/physics/PhysicsOwner.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// A trigger volume on a scene object: it follows the object's world transform at every physics tick and
// tells the behaviours of its object when another volume begins to touch it. Switched off (or on an
// inactive object) it takes part in no contact.
class Collider : public Behaviour, public PhysicsOwner {
  public:
    Collider() = default;
    explicit Collider(ShapeDesc shape) : shape_(std::move(shape)) {}
    ~Collider() override;

    const ShapeDesc& shapeDesc() const { return shape_; }
    VolumeId volume() const { return volume_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsSystem;

    ShapeDesc shape_;
    VolumeId volume_;
};

}  // namespace rb
