/*
 * Makes an effect-free behaviour known to the type registry by name.
 */
#include "enemies/TestCompression.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

void TestCompression::registerType(TypeRegistry& registry) {
    registry.add<TestCompression>("TestCompression");
}

}  // namespace rb
