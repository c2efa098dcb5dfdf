#pragma once

namespace rb {

class TypeRegistry;

// Registers the audio component types: AudioSource.
void registerAudioTypes(TypeRegistry& registry);

}  // namespace rb
