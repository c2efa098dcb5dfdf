#pragma once

namespace rb {

class TypeRegistry;

// The engine's own component types that scene files may name: physics, effects, animation, UI, camera,
// mesh renderers, sliceable targets and the sky.
void registerEngineTypes(TypeRegistry& registry);

}  // namespace rb
