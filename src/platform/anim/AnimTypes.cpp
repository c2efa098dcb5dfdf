/*
 * Forwards the registry to Animator, the one component registered here.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"

namespace rb {

void registerAnimTypes(TypeRegistry& registry) {
    Animator::registerType(registry);
}

}  // namespace rb
