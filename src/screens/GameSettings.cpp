/*
 * Holds the three player switches as static flags, so other code can ask without finding the
 * component. awake() loads them from the store, and each settings event then flips one flag and
 * writes it back, keeping memory and store in step.
 */
#include "screens/GameSettings.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "screens/GameSettingsUI.h"

namespace rb {

// Until the first awake() all three switches read as off.
bool GameSettings::sound_ = false;
bool GameSettings::music_ = false;
bool GameSettings::vibro_ = false;

void GameSettings::registerType(TypeRegistry& registry) {
    registry.add<GameSettings>("GameSettings")
        .reset([] { sound_ = music_ = vibro_ = false; })
        .stat("sound", [] { return nlohmann::json(sound_); })
        .stat("music", [] { return nlohmann::json(music_); })
        .stat("vibro", [] { return nlohmann::json(vibro_); });
}

void GameSettings::awake() {
    const ValueStore& values = store();
    // Setting everything on first makes a missing key mean on, and drops values left by an earlier
    // instance.
    sound_ = music_ = vibro_ = true;
    if (values.hasKey(keys::kSound)) sound_ = values.getInt(keys::kSound) == 1;
    if (values.hasKey(keys::kMusic)) music_ = values.getInt(keys::kMusic) == 1;
    if (values.hasKey(keys::kVibro)) vibro_ = values.getInt(keys::kVibro) == 1;
}

void GameSettings::onEnable() {
    GameSettingsUI::onChangeSetting.add<&GameSettings::OnSettingsChanged>(this);
}

void GameSettings::onDisable() {
    GameSettingsUI::onChangeSetting.remove<&GameSettings::OnSettingsChanged>(this);
}

// Picks the flag and its key together, so the value flipped is the one saved: a sound switch that
// is on becomes false and is stored as 0.
void GameSettings::OnSettingsChanged(SettingType type) {
    bool* flag = nullptr;
    std::string_view key;
    switch (type) {
        case SettingType::sound:
            flag = &sound_;
            key = keys::kSound;
            break;
        case SettingType::music:
            flag = &music_;
            key = keys::kMusic;
            break;
        case SettingType::vibro:
            flag = &vibro_;
            key = keys::kVibro;
            break;
    }
    // A type outside the three cases changes and saves nothing.
    if (flag == nullptr) return;
    *flag = !*flag;
    store().setInt(key, *flag ? 1 : 0);
}

}  // namespace rb
