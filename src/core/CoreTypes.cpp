/*
 * Passes the registry on to LevelProgress, which registers itself.
 */
#include "core/CoreTypes.h"

#include "core/LevelProgress.h"

namespace rb {

void registerCoreTypes(TypeRegistry& registry) {
    LevelProgress::registerType(registry);
}

}  // namespace rb
