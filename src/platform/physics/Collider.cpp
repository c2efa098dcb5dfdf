/*
 * Passes the component's enable, disable and destroy callbacks to the engine's PhysicsSystem,
 * which maintains volume_: disabling keeps the volume in the world but switched off, while
 * destroying removes it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ShapeFields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

Collider::~Collider() = default;

void Collider::registerType(TypeRegistry& registry) {
    auto b = registry.add<Collider>("Collider");
    addShapeFields(b, &Collider::shape_);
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
