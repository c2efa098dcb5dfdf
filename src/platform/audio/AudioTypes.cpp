/*
 * Passes the registry on to AudioSource, which describes its own fields.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"

namespace rb {

void registerAudioTypes(TypeRegistry& registry) {
    AudioSource::registerType(registry);
}

}  // namespace rb
