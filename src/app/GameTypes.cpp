#include "app/GameTypes.h"

#include "core/LevelProgress.h"
#include "economy/MoneyUI.h"
#include "economy/Wallet.h"
#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "enemies/EnemyBazooka.h"
#include "enemies/EnemyFov.h"
#include "enemies/EnemyPistol.h"
#include "enemies/EnemyRange.h"
#include "enemies/EnemyShield.h"
#include "enemies/EnemyShuriken.h"
#include "enemies/EnemySlow.h"
#include "enemies/EnemySword.h"
#include "enemies/EnemySwordTen.h"
#include "enemies/Frisbee.h"
#include "enemies/Shuriken.h"
#include "enemies/TestCompression.h"
#include "host/HostTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/fx/FxTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkySettings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/slicer/Sliceable.h"
#include "platform/ui/UiTypes.h"
#include "run/CameraMovement.h"
#include "run/CameraMovementTen.h"
#include "run/ComboSystem.h"
#include "run/Path.h"
#include "run/SlowEffect.h"
#include "run/Sounds.h"
#include "run/StartTutor.h"
#include "run/SwordFollow.h"
#include "run/SwordPivotRotate.h"
#include "screens/FailedUI.h"
#include "screens/GameSettings.h"
#include "screens/GameSettingsUI.h"
#include "screens/InGameUI.h"
#include "screens/LevelProgressUI.h"
#include "screens/MainMenuUI.h"
#include "screens/StartGameUI.h"

namespace rb {

namespace {
TypeRegistry build() {
    TypeRegistry r;
    registerPhysicsTypes(r);
    registerFxTypes(r);
    registerAnimTypes(r);
    registerUiTypes(r);
    registerAudioTypes(r);
    Camera::registerType(r);
    MeshRenderer::registerType(r);
    Sliceable::registerType(r);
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
    EnemyRange::registerType(r);
    EnemySlow::registerType(r);
    EnemyFov::registerType(r);
    EnemySword::registerType(r);
    EnemySwordTen::registerType(r);
    EnemyShield::registerType(r);
    EnemyPistol::registerType(r);
    EnemyBazooka::registerType(r);
    EnemyShuriken::registerType(r);
    Bullet::registerType(r);
    BazookaBullet::registerType(r);
    Shuriken::registerType(r);
    ComboSystem::registerType(r);
    SlowEffect::registerType(r);
    registerHostTypes(r);
    Sounds::registerType(r);
    Wallet::registerType(r);
    MoneyUI::registerType(r);
    GameSettings::registerType(r);
    GameSettingsUI::registerType(r);
    MainMenuUI::registerType(r);
    StartGameUI::registerType(r);
    LevelProgressUI::registerType(r);
    InGameUI::registerType(r);
    FailedUI::registerType(r);
    return r;
}
}  // namespace

const TypeRegistry& gameTypes() {
    static const TypeRegistry registry = build();
    return registry;
}

}  // namespace rb
