/*
 * Hands the registry to ParticleEffect, which adds its own fields and method.
 */
#include "platform/fx/FxTypes.h"

#include "platform/fx/ParticleEffect.h"

namespace rb {

void registerFxTypes(TypeRegistry& registry) {
    ParticleEffect::registerType(registry);
}

}  // namespace rb
