#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

std::string_view enumName(ColliderShape s) {
    switch (s) {
        case ColliderShape::Box:
            return "Box";
        case ColliderShape::Sphere:
            return "Sphere";
        case ColliderShape::Capsule:
            return "Capsule";
    }
    return "";
}

Collider::Collider(const ShapeDesc& shape)
    : center_(shape.centre),
      size_(shape.size),
      radius_(shape.radius),
      height_(shape.height),
      direction_(shape.axis) {
    shape_ = shape.kind == ShapeKind::Sphere    ? ColliderShape::Sphere
             : shape.kind == ShapeKind::Capsule ? ColliderShape::Capsule
                                                : ColliderShape::Box;
}

Collider::~Collider() = default;

void Collider::registerType(TypeRegistry& registry) {
    registry.add<Collider>("Collider")
        .field("shape", &Collider::shape_)
        .field("center", &Collider::center_)
        .field("size", &Collider::size_)
        .field("radius", &Collider::radius_)
        .field("height", &Collider::height_)
        .field("direction", &Collider::direction_);
}

ShapeDesc Collider::shapeDesc() const {
    ShapeDesc d;
    d.kind = shape_ == ColliderShape::Sphere    ? ShapeKind::Sphere
             : shape_ == ColliderShape::Capsule ? ShapeKind::Capsule
                                                : ShapeKind::Box;
    d.centre = center_;
    d.size = size_;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
    return d;
}

void Collider::onEnable() {
    engine().physics().enable(*this);
}

void Collider::onDisable() {
    engine().physics().disable(*this);
}

void Collider::onDestroy() {
    engine().physics().remove(*this);
}

}  // namespace rb
