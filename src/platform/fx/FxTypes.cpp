/*
 * Hands the registry to each effect component, which describes its own scene fields.
 */
#include "platform/fx/FxTypes.h"

#include "platform/fx/BladeTrail.h"
#include "platform/fx/ParticleEffect.h"

namespace rb {

void registerFxTypes(TypeRegistry& registry) {
    BladeTrail::registerType(registry);
    ParticleEffect::registerType(registry);
}

}  // namespace rb
