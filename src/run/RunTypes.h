#pragma once

namespace rb {

class TypeRegistry;

// The rider and its path, the start tap, the sword, slow motion, the combo and the sounds.
void registerRunTypes(TypeRegistry& registry);

}  // namespace rb
