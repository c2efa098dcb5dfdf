#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

std::string_view enumName(BodyShape s) {
    switch (s) {
        case BodyShape::Box:
            return "Box";
        case BodyShape::Sphere:
            return "Sphere";
        case BodyShape::Capsule:
            return "Capsule";
        case BodyShape::Hull:
            return "Hull";
    }
    return "";
}

Rigidbody::Rigidbody(const ShapeDesc& shape, float mass)
    : center_(shape.centre),
      size_(shape.size),
      radius_(shape.radius),
      height_(shape.height),
      direction_(shape.axis),
      hullPoints_(shape.hullPoints),
      mass_(mass) {
    switch (shape.kind) {
        case ShapeKind::Box:
            shape_ = BodyShape::Box;
            break;
        case ShapeKind::Sphere:
            shape_ = BodyShape::Sphere;
            break;
        case ShapeKind::Capsule:
            shape_ = BodyShape::Capsule;
            break;
        case ShapeKind::ConvexHull:
            shape_ = BodyShape::Hull;
            break;
    }
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::registerType(TypeRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody")
        .field("shape", &Rigidbody::shape_)
        .field("center", &Rigidbody::center_)
        .field("size", &Rigidbody::size_)
        .field("radius", &Rigidbody::radius_)
        .field("height", &Rigidbody::height_)
        .field("direction", &Rigidbody::direction_)
        .field("hullPoints", &Rigidbody::hullPoints_)
        .field("mass", &Rigidbody::mass_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("velocity", &Rigidbody::startVelocity_);
}

void GroundPlane::registerType(TypeRegistry& registry) {
    registry.add<GroundPlane>("GroundPlane");
}

ShapeDesc Rigidbody::shapeDesc() const {
    ShapeDesc d;
    switch (shape_) {
        case BodyShape::Box:
            d.kind = ShapeKind::Box;
            break;
        case BodyShape::Sphere:
            d.kind = ShapeKind::Sphere;
            break;
        case BodyShape::Capsule:
            d.kind = ShapeKind::Capsule;
            break;
        case BodyShape::Hull:
            d.kind = ShapeKind::ConvexHull;
            break;
    }
    d.centre = center_;
    d.size = size_;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
    d.hullPoints = hullPoints_;
    return d;
}

glm::vec3 Rigidbody::velocity() const {
    return body_.valid() ? engine().physics().world().velocity(body_) : startVelocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    if (body_.valid() && engine().physics().world().mass(body_) > 0.0f) {
        engine().physics().world().setVelocity(body_, v);
    } else {
        startVelocity_ = v;
    }
}

void Rigidbody::addImpulse(glm::vec3 impulse) {
    if (body_.valid()) {
        if (engine().physics().world().mass(body_) <= 0.0f)
            return;  // static and kinematic bodies do not move
        engine().physics().world().applyImpulse(body_, impulse);
    } else if (mass_ > 0.0f) {
        startVelocity_ += impulse / mass_;
    }
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_.valid()) engine().physics().world().setUseGravity(body_, use);
}

void Rigidbody::onEnable() {
    engine().physics().enable(*this);
}

void Rigidbody::onDisable() {
    engine().physics().disable(*this);
}

void GroundPlane::onEnable() {
    body_ = engine().physics().world().addStaticGround(transform().position().y);
}

void GroundPlane::onDisable() {
    if (body_.valid()) engine().physics().world().removeBody(body_);
    body_ = BodyId{};
}

}  // namespace rb
