#include "app/GameTypes.h"

#include "core/LevelProgress.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {
TypeRegistry build() {
    TypeRegistry r;
    registerPhysicsTypes(r);
    Camera::registerType(r);
    LevelProgress::registerType(r);
    return r;
}
}  // namespace

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = build();
    return registry;
}

}  // namespace rb
