#pragma once

namespace rb {

class TypeRegistry;

// Enemies and their zones, projectiles and collectables.
void registerEnemyTypes(TypeRegistry& registry);

}  // namespace rb
