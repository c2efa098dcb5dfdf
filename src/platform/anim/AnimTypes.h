#pragma once

namespace rb {

class TypeRegistry;

// Registers the animation components (Animator) for scene files.
void registerAnimTypes(TypeRegistry& registry);

}  // namespace rb
