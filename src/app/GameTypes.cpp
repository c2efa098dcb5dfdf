#include "app/GameTypes.h"

#include "core/LevelProgress.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "enemies/Frisbee.h"
#include "enemies/TestCompression.h"
#include "platform/anim/AnimTypes.h"
#include "platform/fx/FxTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkySettings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiTypes.h"
#include "run/CameraMovement.h"
#include "run/CameraMovementTen.h"
#include "run/Path.h"
#include "run/StartTutor.h"
#include "run/SwordFollow.h"
#include "run/SwordPivotRotate.h"

namespace rb {

namespace {
TypeRegistry build() {
    TypeRegistry r;
    registerPhysicsTypes(r);
    registerFxTypes(r);
    registerAnimTypes(r);
    registerUiTypes(r);
    Camera::registerType(r);
    MeshRenderer::registerType(r);
    SkySettings::registerType(r);
    LevelProgress::registerType(r);
    StartTutor::registerType(r);
    Path::registerType(r);
    CameraMovement::registerType(r);
    CameraMovementTen::registerType(r);
    SwordPivotRotate::registerType(r);
    SwordFollow::registerType(r);
    CollectableKey::registerType(r);
    CollectableSkins::registerType(r);
    Frisbee::registerType(r);
    TestCompression::registerType(r);
    return r;
}
}  // namespace

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = build();
    return registry;
}

}  // namespace rb
