#pragma once

namespace rb {

class TypeRegistry;

// The ad placement bridge and the host information elements.
void registerHostTypes(TypeRegistry& registry);

}  // namespace rb
