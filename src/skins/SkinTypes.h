#pragma once

namespace rb {

class TypeRegistry;

// Registers the behaviours of the skins: progress, shop and the sword's skin models.
void registerSkinTypes(TypeRegistry& registry);

}  // namespace rb
