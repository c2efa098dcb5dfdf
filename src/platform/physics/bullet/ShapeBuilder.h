#pragma once

// Builds Bullet collision shapes from ShapeDesc. Included only by the Bullet backend's .cpp files.

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btVector3.h>

#include "platform/physics/PhysicsTypes.h"

namespace rb {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // From the object's origin to the shape's own origin (for a body, its centre of mass), in the
    // object's unrotated, already scaled frame.
    btVector3 offset{0, 0, 0};
};

class ShapeBuilder {
  public:
    // Smallest extent a scaled dimension is clamped to, so a zero scale still gives a valid shape.
    static constexpr float kMinExtent = 1e-4f;
    // Bullet's usual collision margin; boxes and hulls keep their outer size by shrinking the core.
    static constexpr float kMargin = 0.04f;

    static BuiltShape build(const ShapeDesc& desc, glm::vec3 scale);

  private:
    static BuiltShape box(const ShapeDesc& desc, glm::vec3 scale);
    static BuiltShape sphere(const ShapeDesc& desc, glm::vec3 scale);
    static BuiltShape capsule(const ShapeDesc& desc, glm::vec3 scale);
    static BuiltShape convexHull(const ShapeDesc& desc, glm::vec3 scale);
};

}  // namespace rb
