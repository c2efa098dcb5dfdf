/*
 * Forwards the component's lifecycle callbacks to the shared PhysicsSystem service, passing the
 * collider itself.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ShapeFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

Collider::~Collider() = default;

void Collider::registerType(TypeRegistry& registry) {
    auto b = registry.add<Collider>("Collider");
    // The member pointer lets the registry code reach the private shape, so its fields are
    // declared in one shared place.
    addShapeFields(b, &Collider::shape_);
}

void Collider::onEnable() {
    service<PhysicsSystem>().enable(*this);
}

void Collider::onDisable() {
    service<PhysicsSystem>().disable(*this);
}

void Collider::onDestroy() {
    service<PhysicsSystem>().remove(*this);
}

}  // namespace rb
