#pragma once

namespace rb {

class TypeRegistry;

// Registers the effect components (BladeTrail, ParticleEffect) for scene files.
void registerFxTypes(TypeRegistry& registry);

}  // namespace rb
