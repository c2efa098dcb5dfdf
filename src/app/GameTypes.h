#pragma once

namespace rb {

class TypeRegistry;

// Every component type the scene files may name: the engine's own and the game's.
// Built once; the registry is constant afterwards.
const TypeRegistry& gameTypes();

}  // namespace rb
