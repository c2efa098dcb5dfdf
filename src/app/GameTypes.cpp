#include "app/GameTypes.h"

#include "core/LevelProgress.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {
TypeRegistry build() {
    TypeRegistry r;
    LevelProgress::registerType(r);
    return r;
}
}  // namespace

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = build();
    return registry;
}

}  // namespace rb
