#include "enemies/Frisbee.h"

#include "platform/math/MathUtil.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void Frisbee::registerType(TypeRegistry& registry) {
    registry.add<Frisbee>("Frisbee");
}

void Frisbee::update() {
    Transform& t = transform();
    // About the object's own forward axis: a local-space rotation.
    t.setLocalRotation(t.localRotation() * math::fromEuler({0.0f, 0.0f, 10.0f}));
}

}  // namespace rb
