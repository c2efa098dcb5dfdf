/*
 * Registers the field-of-view zone type with a scene check that requires its volume.
 */
#include "enemies/EnemyFov.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyFov::registerType(TypeRegistry& registry) {
    registry.add<EnemyFov>("EnemyFov").check([](const EnemyFov& z) {
        return requireVolume(z, "a field-of-view zone");
    });
}

}  // namespace rb
