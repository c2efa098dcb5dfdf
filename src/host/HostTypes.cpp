#include "host/HostTypes.h"

#include "host/ADManager.h"

namespace rb {

void registerHostTypes(TypeRegistry& registry) {
    ADManager::registerType(registry);
}

}  // namespace rb
