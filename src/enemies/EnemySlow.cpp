/*
 * Registers the slow zone type with a scene check that requires its volume.
 */
#include "enemies/EnemySlow.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemySlow::registerType(TypeRegistry& registry) {
    registry.add<EnemySlow>("EnemySlow").check([](const EnemySlow& z) {
        return requireVolume(z, "a slow zone");
    });
}

}  // namespace rb
