#pragma once

#include <string_view>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

// Scene names of the shapes: "Box", "Sphere", "Capsule", "Hull".
std::string_view enumName(ShapeKind kind);

// The scene fields of a volume's shape, kept in a ShapeDesc member of the component:
// shape, center, size, radius, height, direction, hullPoints.
template <class T>
void addShapeFields(TypeBuilder<T>& b, ShapeDesc T::*shape) {
    b.field("shape", shape, &ShapeDesc::kind)
        .field("center", shape, &ShapeDesc::centre)
        .field("size", shape, &ShapeDesc::size)
        .field("radius", shape, &ShapeDesc::radius)
        .field("height", shape, &ShapeDesc::height)
        .field("direction", shape, &ShapeDesc::axis)
        .field("hullPoints", shape, &ShapeDesc::hullPoints);
}

}  // namespace rb
