/*
 * Plays a one-shot clip for game events and button clicks. The handlers attached in onEnable each
 * pass a fixed index to play(), which checks the sound switch and the clip list; SpawnAudioClip
 * then gives the clip a short-lived source under the main camera. PlaySwing and PlaySignIn are
 * attached to no event here and have to be called directly. The first instance to wake becomes the
 * singleton and is kept across scene loads.
 */
#include "run/Sounds.h"

#include "economy/BoxUI.h"
#include "economy/KeyBox.h"
#include "economy/Wallet.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "enemies/Enemy.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "run/CameraMovement.h"
#include "run/ComboSystem.h"
#include "run/SwordFollow.h"
#include "screens/GameSettings.h"
#include "skins/SkinProgress.h"

namespace rb {

Ref<Sounds> Sounds::singleton;

namespace {
// Positions in the scene's `sounds` list, in the same order as the recipes in GameSounds.cpp;
// reordering one without the other would play the wrong effect.
constexpr std::size_t kSwordAttack = 0;
constexpr std::size_t kEnemyAttack = 1;
constexpr std::size_t kEndLevel = 2;
constexpr std::size_t kSkinUnlock = 3;
// The number of clips a scene must supply, not the number of effects: it covers indices 0 to 3,
// and those from kUiTap on are optional.
constexpr std::size_t kClipCount = 4;
constexpr std::size_t kUiTap = 4;
constexpr std::size_t kSwingLight = 5;
constexpr std::size_t kSwingHeavy = 6;
constexpr std::size_t kKey = 7;
constexpr std::size_t kToken = 8;
constexpr std::size_t kDeath = 9;
constexpr std::size_t kCoins = 10;
constexpr std::size_t kBox = 11;
constexpr std::size_t kChest = 12;
constexpr std::size_t kSignIn = 13;
constexpr std::size_t kCombo = 14;
}  // namespace

void Sounds::registerType(TypeRegistry& registry) {
    registry.add<Sounds>("Sounds")
        .field("_volume", &Sounds::_volume)
        .field("sounds", &Sounds::sounds, Need::Required)
        .check([](const Sounds& s) -> std::optional<std::string> {
            // Only the first four clips are demanded. A shorter list is reported here, while a
            // missing later clip is skipped silently in play().
            if (s.sounds.size() < kClipCount)
                return "sounds: needs at least 4 clips (hit, fire, level end, skin)";
            return std::nullopt;
        })
        .reset([] { singleton = nullptr; })
        .singleton("singleton", [] { return singleton.get(); })
        .method("PlaySwordAttack", &Sounds::PlaySwordAttack)
        .method("PlayEnemyAttack", &Sounds::PlayEnemyAttack)
        .method("PlayEndLevel", &Sounds::PlayEndLevel);
}

// The first instance takes the singleton; a later one destroys its own game object, so a scene
// that brings another Sounds does not replace it.
void Sounds::awake() {
    if (!singleton) {
        singleton = this;
    } else {
        destroy(gameObject());
    }
    engine().keepOnLoad(gameObject());
}

void Sounds::onEnable() {
    SwordFollow::onTouchEnemy.add<&Sounds::PlaySwordAttack>(this);
    Enemy::onShoot.add<&Sounds::PlayEnemyAttack>(this);
    CameraMovement::onReachedFinish.add<&Sounds::PlayEndLevel>(this);
    SkinProgress::onOpenSkin.add<&Sounds::PlaySkinkUnlock>(this);
    CollectableKey::onCutKey.add<&Sounds::PlayKey>(this);
    CollectableSkins::onTrySkin.add<&Sounds::PlayToken>(this);
    CameraMovement::onDeath.add<&Sounds::PlayDeath>(this);
    Wallet::onChanged.add<&Sounds::PlayCoins>(this);
    BoxUI::OnBoxOpen.add<&Sounds::PlayBox>(this);
    KeyBox::onOpenChest.add<&Sounds::PlayChest>(this);
    ComboSystem::onStartCombo.add<&Sounds::PlayCombo>(this);
    // The observer captures `this`, which is why onDisable has to clear it along with the event
    // handlers.
    Button::setClickObserver([this](Button&) { PlayUiTap(); });
}

void Sounds::onDisable() {
    SwordFollow::onTouchEnemy.remove<&Sounds::PlaySwordAttack>(this);
    Enemy::onShoot.remove<&Sounds::PlayEnemyAttack>(this);
    CameraMovement::onReachedFinish.remove<&Sounds::PlayEndLevel>(this);
    SkinProgress::onOpenSkin.remove<&Sounds::PlaySkinkUnlock>(this);
    CollectableKey::onCutKey.remove<&Sounds::PlayKey>(this);
    CollectableSkins::onTrySkin.remove<&Sounds::PlayToken>(this);
    CameraMovement::onDeath.remove<&Sounds::PlayDeath>(this);
    Wallet::onChanged.remove<&Sounds::PlayCoins>(this);
    BoxUI::OnBoxOpen.remove<&Sounds::PlayBox>(this);
    KeyBox::onOpenChest.remove<&Sounds::PlayChest>(this);
    ComboSystem::onStartCombo.remove<&Sounds::PlayCombo>(this);
    Button::setClickObserver(nullptr);
}

void Sounds::PlaySwordAttack() {
    play(kSwordAttack);
}
void Sounds::PlayEnemyAttack() {
    play(kEnemyAttack);
}
void Sounds::PlayEndLevel() {
    play(kEndLevel);
}
// The skin's id comes with the event and is ignored: every skin shares one clip.
void Sounds::PlaySkinkUnlock(int /*id*/) {
    play(kSkinUnlock);
}

void Sounds::PlayUiTap() {
    play(kUiTap);
}
// The threshold itself counts as heavy: with heavySpeed 10, a swing at 10 plays the heavy clip and
// one at 9.9 the light one.
void Sounds::PlaySwing(float speed, float heavySpeed) {
    play(speed >= heavySpeed ? kSwingHeavy : kSwingLight);
}
void Sounds::PlayKey() {
    play(kKey);
}
void Sounds::PlayToken(int /*id*/) {
    play(kToken);
}
void Sounds::PlayDeath() {
    play(kDeath);
}
void Sounds::PlayCoins() {
    play(kCoins);
}
void Sounds::PlayBox() {
    play(kBox);
}
void Sounds::PlayChest() {
    play(kChest);
}
void Sounds::PlaySignIn() {
    play(kSignIn);
}
void Sounds::PlayCombo() {
    play(kCombo);
}

// The sound switch is read at each call, so turning it off stops new effects but not one already
// playing. The bounds check covers scenes with fewer clips: with only four, kSwingHeavy (6) plays
// nothing.
void Sounds::play(std::size_t index) {
    if (!GameSettings::sound() || index >= sounds.size()) return;
    SpawnAudioClip(sounds[index].clip);
}

// Each call makes its own object and source, so effects can overlap without cutting each other
// off. The volume is copied to the source when it is made; a later change of _volume reaches only
// later clips.
void Sounds::SpawnAudioClip(const AudioClip& clip) {
    Camera* camera = Camera::main(engine());
    if (camera == nullptr) {
        // A level always has its camera; the start scene has none and plays nothing.
        return;
    }
    GameObject& go = engine().createObject("One shot audio", &camera->gameObject());
    go.transform().setLocalPosition(glm::vec3(0.0f));
    auto& source = go.addComponent<AudioSource>();
    source.setClip(clip);
    source.setVolume(_volume);
    source.Play();
    // The object is removed after the clip's length, otherwise each effect would leave a finished
    // source under the camera.
    destroy(go, clip.lengthSeconds);
}

}  // namespace rb
