#pragma once

namespace rb {

class TypeRegistry;

// The wallet and its display.
void registerEconomyTypes(TypeRegistry& registry);

}  // namespace rb
