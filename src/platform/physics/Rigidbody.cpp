/*
 * Gives a rigid body component one interface whether or not its body is in the world. While body_
 * is valid, calls go to the physics world; before that, velocities and impulses gather in the
 * start values, which PhysicsSystem::enable hands to a new dynamic body. The ground plane talks to
 * the world directly and is not in the lists PhysicsSystem walks each tick.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ShapeFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

Rigidbody::~Rigidbody() = default;

void Rigidbody::registerType(TypeRegistry& registry) {
    auto b = registry.add<Rigidbody>("Rigidbody");
    addShapeFields(b, &Rigidbody::shape_);
    // "velocity" fills the start value, so a speed given in the scene takes effect when the body
    // enters the world.
    b.field("mass", &Rigidbody::mass_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("velocity", &Rigidbody::startVelocity_);
}

void GroundPlane::registerType(TypeRegistry& registry) {
    registry.add<GroundPlane>("GroundPlane");
}

glm::vec3 Rigidbody::velocity() const {
    return body_.valid() ? service<PhysicsSystem>().world().velocity(body_) : startVelocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    // The world accepts velocities for dynamic bodies only, so a static or kinematic one just
    // stores the value.
    if (body_.valid() && service<PhysicsSystem>().world().mass(body_) > 0.0f) {
        service<PhysicsSystem>().world().setVelocity(body_, v);
    } else {
        startVelocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_.valid() ? service<PhysicsSystem>().world().angularVelocity(body_) : startAngularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 v) {
    if (body_.valid() && service<PhysicsSystem>().world().mass(body_) > 0.0f) {
        service<PhysicsSystem>().world().setAngularVelocity(body_, v);
    } else {
        startAngularVelocity_ = v;
    }
}

void Rigidbody::addImpulse(glm::vec3 impulse) {
    if (body_.valid()) {
        if (service<PhysicsSystem>().world().mass(body_) <= 0.0f)
            return;  // static and kinematic bodies do not move
        service<PhysicsSystem>().world().applyImpulse(body_, impulse);
    } else if (mass_ > 0.0f) {
        // An impulse changes velocity by impulse / mass: (0, 10, 0) on a mass of 2 adds (0, 5, 0).
        startVelocity_ += impulse / mass_;
    }
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_.valid()) service<PhysicsSystem>().world().setUseGravity(body_, use);
}

void Rigidbody::onEnable() {
    service<PhysicsSystem>().enable(*this);
}

void Rigidbody::onDisable() {
    service<PhysicsSystem>().disable(*this);
}

void GroundPlane::onEnable() {
    // The height is read once, here; moving the object later does not move the plane until it is
    // enabled again.
    body_ = service<PhysicsSystem>().world().addStaticGround(transform().position().y);
}

void GroundPlane::onDisable() {
    if (body_.valid()) service<PhysicsSystem>().world().removeBody(body_);
    body_ = BodyId{};
}

}  // namespace rb
