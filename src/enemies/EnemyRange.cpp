/*
 * Registers the range zone type with a scene check that requires its volume.
 */
#include "enemies/EnemyRange.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyRange::registerType(TypeRegistry& registry) {
    registry.add<EnemyRange>("EnemyRange").check([](const EnemyRange& z) {
        return requireVolume(z, "a range zone");
    });
}

}  // namespace rb
