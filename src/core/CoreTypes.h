#pragma once

namespace rb {

class TypeRegistry;

// The saved level sequence.
void registerCoreTypes(TypeRegistry& registry);

}  // namespace rb
