#pragma once

namespace rb {

class TypeRegistry;

// The wallet and its display, keys, the chest room, the nine boxes and the sign-in.
void registerEconomyTypes(TypeRegistry& registry);

}  // namespace rb
