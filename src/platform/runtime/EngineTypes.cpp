/*
 * Fills a TypeRegistry with the engine's component types in one call: five subsystems add their
 * own groups through a free function each, and six single types add themselves through a static
 * registerType, so a new engine type has to be reached from here to be registered.
 */
#include "platform/runtime/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/fx/FxTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkySettings.h"
#include "platform/render/ViewHold.h"
#include "platform/render/ViewShake.h"
#include "platform/slicer/Sliceable.h"
#include "platform/ui/UiTypes.h"

namespace rb {

void registerEngineTypes(TypeRegistry& registry) {
    registerPhysicsTypes(registry);
    registerFxTypes(registry);
    registerAnimTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    Camera::registerType(registry);
    MeshRenderer::registerType(registry);
    Sliceable::registerType(registry);
    SkySettings::registerType(registry);
    ViewShake::registerType(registry);
    ViewHold::registerType(registry);
}

}  // namespace rb
