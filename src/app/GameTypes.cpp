#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "enemies/EnemyTypes.h"
#include "host/HostTypes.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "run/RunTypes.h"
#include "screens/ScreenTypes.h"
#include "skins/SkinTypes.h"

namespace rb {

namespace {
// One registration function per folder; a new behaviour goes into its own folder's list.
TypeRegistry build() {
    TypeRegistry r;
    registerEngineTypes(r);
    registerCoreTypes(r);
    registerRunTypes(r);
    registerEnemyTypes(r);
    registerHostTypes(r);
    registerEconomyTypes(r);
    registerScreenTypes(r);
    registerSkinTypes(r);
    return r;
}
}  // namespace

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = build();
    return registry;
}

}  // namespace rb
